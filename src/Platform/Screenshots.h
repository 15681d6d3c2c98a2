#pragma once

#include <QString>

#include <optional>

namespace Platform {

// The user's screenshot tool: where it saves, and starting a capture. Main thread only.
class Screenshots {
public:
    virtual ~Screenshots() = default;
    // The folder the screenshot tool saves to when the user or the system names one; none
    // means the tool's own default. `configFolder` and `home` are the user's own (the folder
    // of "user-dirs.dirs" and the home "$HOME" stands for there). The tools add no name prefix
    // of their own to the files.
    virtual std::optional<QString> saveFolder(const QString& configFolder,
                                              const QString& home) const = 0;
    // Starts an interactive capture with the first screenshot tool there is; false when none
    // could be started.
    virtual bool capture() = 0;
};

} // namespace Platform
