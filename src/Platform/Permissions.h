#pragma once

#include "Platform/RequestShows.h"

namespace Platform {

// The permissions the General pane shows, and the screen capture the menu-bar shelf reads. On X11
// any client may watch input, drive other windows and read the screen, so each is granted there
// and a request asks nothing; the simulation lets a test withhold them. The one owner of these
// questions: feature code asks `Platform::permissions()`. Main thread only.
class Permissions {
public:
    virtual ~Permissions() = default;
    virtual bool isAccessibilityTrusted() const = 0;
    virtual bool isInputMonitoringGranted() const = 0;
    virtual bool isScreenCaptureGranted() const = 0;
    virtual void requestInputMonitoring() = 0;
    // What asking for either puts on screen.
    virtual RequestShows accessibilityRequestShows() const = 0;
    virtual RequestShows inputMonitoringRequestShows() const = 0;
    // Whether a grant can be given or taken back while the app runs: where it cannot (X11),
    // nothing needs to look at it again once it was read.
    virtual bool grantsCanChange() const = 0;
};

} // namespace Platform
