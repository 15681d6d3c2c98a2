#pragma once

#include <QString>

#include <optional>

namespace Platform {

// Why launch at login could not be turned on or off. The settings pane words it; the backend
// says only what happened and where.
struct LaunchAtLoginError {
    enum class Kind {
        folderNotMade,   // the folder of the registration could not be made
        entryIsLink,     // a link stands where the entry goes, and is not written through
        entryNotRegular, // a folder, a FIFO … stands where the entry goes
        ownerNotKept,    // the new entry cannot be given the old one's owner
        notWritten,      // the system refused the write (`systemError` says why)
        notRemoved,      // the entry could not be removed (`systemError` says why)
    };
    Kind kind = Kind::notWritten;
    // The folder that was not made, or the entry.
    QString path = {};
    // The system's error number where the kind has one, else 0.
    int systemError = 0;

    friend bool operator==(const LaunchAtLoginError&, const LaunchAtLoginError&) = default;
};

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
    // None on success, else why not.
    virtual std::optional<LaunchAtLoginError> registerApp() = 0;
    virtual std::optional<LaunchAtLoginError> unregisterApp() = 0;
    // Once at launch: brings a registration an older version of the app made up to what this
    // one makes, and leaves one it did not make alone. Nothing to do for most backends.
    virtual void renewRegistration() {}
};

} // namespace Platform
