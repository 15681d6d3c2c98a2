#pragma once

// Answers about the operating system that the app's own logic branches on. On Linux the newer
// generation's behaviour applies; a test installs a `FixedSystemGeneration` to reach the older
// branch, and puts the default back with `SystemGeneration::install(nullptr)`. Main thread only.
// The permissions (accessibility, input monitoring, screen capture) are `Platform::permissions()`.

#include "FileKit/Installed.h"

namespace Platform {

class SystemGeneration : public Installed<SystemGeneration> {
public:
    virtual ~SystemGeneration() = default;
    // The newer-generation behaviour (allow list, newer layouts) applies here.
    virtual bool isGeneration27OrLater() const { return true; }
};

// A generation a test gives in place of the running system's.
class FixedSystemGeneration final : public SystemGeneration {
public:
    explicit FixedSystemGeneration(bool generation27) : generation27_(generation27) {}
    bool isGeneration27OrLater() const override { return generation27_; }

private:
    bool generation27_;
};

namespace System {

inline bool isGeneration27OrLater()
{
    return SystemGeneration::current().isGeneration27OrLater();
}

} // namespace System

} // namespace Platform
