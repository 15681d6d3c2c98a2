#pragma once

#include "Floating/Pieces/ListFilterState.h"

// The floating clipboard's kind filter and search text; it outlives a visit to the Kavo List
// tab.
class FloatingClipboardState final : public ListFilterState {
public:
    static FloatingClipboardState& shared();
};
