#pragma once

#include "Platform/DisplaySleep.h"

namespace Platform::linux_backend {

// The main display sleeps while the X server's DPMS power level is other than On. A server
// without DPMS, or a run without X, never sleeps.
class DpmsDisplaySleep final : public DisplaySleep {
public:
    bool isMainDisplayAsleep() const override;
};

} // namespace Platform::linux_backend
