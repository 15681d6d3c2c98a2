#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Platform {

// The user's screenshot tool: where it saves, and starting a capture. Main thread only, but
// for `saveFolder`, which only reads and may be asked on any thread.
class Screenshots {
public:
    virtual ~Screenshots() = default;
    // The folder the screenshot tool saves to when the user or the system names one; none
    // means the tool's own default. `configFolder` and `home` are the user's own (the folder
    // of "user-dirs.dirs" and the home "$HOME" stands for there). The tools add no name prefix
    // of their own to the files.
    virtual std::optional<QString> saveFolder(const QString& configFolder,
                                              const QString& home) const = 0;
    // True when `capture` has something to start: one of `programs` is installed, or the
    // desktop's screenshot portal answers on the session bus (or can be started by it).
    virtual bool canCapture() const = 0;
    // The screenshot programs looked for, in the order they are tried: what a user without
    // any is told to install.
    virtual QStringList programs() const = 0;
    // Starts an interactive capture with the first screenshot tool there is, whose picture
    // lands in `folder` (an existing folder) under a name of its own: a program is told the
    // file to save, and the portal's picture is moved there once it is saved. False when no
    // tool could be started. `ended` is called once on the main thread when the capture is
    // over (the program went away, the portal answered), not at all when none started.
    virtual bool capture(const QString& folder, std::function<void()> ended) = 0;
};

} // namespace Platform
