#pragma once

#include "Platform/Permissions.h"

namespace Platform::linux_backend {

// X11 lets every client read input and drive other windows: nothing to ask for.
class X11Permissions final : public Permissions {
public:
    bool isAccessibilityTrusted() const override { return true; }
    bool isInputMonitoringGranted() const override { return true; }
    bool isScreenCaptureGranted() const override { return true; }
    void requestInputMonitoring() override {}
    RequestShows accessibilityRequestShows() const override { return RequestShows::nothing; }
    RequestShows inputMonitoringRequestShows() const override { return RequestShows::nothing; }
    bool grantsCanChange() const override { return false; }
};

} // namespace Platform::linux_backend
