#pragma once

namespace Platform {

// The permissions the General pane shows. On X11 any client may watch input and drive other
// windows, so both are granted there and a request asks nothing; the simulation lets a test
// withhold them. Main thread only.
class Permissions {
public:
    virtual ~Permissions() = default;
    virtual bool isAccessibilityTrusted() const = 0;
    virtual bool isInputMonitoringGranted() const = 0;
    virtual void requestInputMonitoring() = 0;
};

} // namespace Platform
