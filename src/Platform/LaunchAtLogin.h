#pragma once

#include <QString>

#include <optional>

namespace Platform {

// Whether Tolvane starts when the user logs in. The General pane's "Launch at login" switch
// is the caller, and the launch renews an old registration; main thread only.
class LaunchAtLogin {
public:
    enum class Status {
        notRegistered,
        enabled,
        // Registered, but the session will not start it until the user allows it. The XDG
        // autostart backend never reports this; other backends and the simulation may.
        requiresApproval,
    };

    virtual ~LaunchAtLogin() = default;
    virtual Status status() const = 0;
    // None on success, else the message to show the user.
    virtual std::optional<QString> registerApp() = 0;
    virtual std::optional<QString> unregisterApp() = 0;
    // Once at launch: brings a registration an older version of the app made up to what this
    // one makes, and leaves one it did not make alone. Nothing to do for most backends.
    virtual void renewRegistration() {}
};

} // namespace Platform
