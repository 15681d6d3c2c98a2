#pragma once

#include "Platform/Sound.h"

namespace Platform::linux_backend {

// The X server's bell, through the toolkit.
class QtSound final : public Sound {
public:
    void alert() override;
};

} // namespace Platform::linux_backend
