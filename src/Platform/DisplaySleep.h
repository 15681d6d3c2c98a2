#pragma once

namespace Platform {

// Whether the main display sleeps: animations are pointless then and are applied at once.
class DisplaySleep {
public:
    virtual ~DisplaySleep() = default;
    virtual bool isMainDisplayAsleep() const = 0;
};

} // namespace Platform
