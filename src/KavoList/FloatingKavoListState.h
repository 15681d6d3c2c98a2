#pragma once

#include "Floating/Pieces/ListFilterState.h"

// The Kavo List tab's filter and search text.
class FloatingKavoListState final : public ListFilterState {
public:
    static FloatingKavoListState& shared();
};
