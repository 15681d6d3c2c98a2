#pragma once

#include "Platform/DesktopEntries.h"

#include <QObject>
#include <QSet>

#include <functional>

#include <optional>

namespace Platform {

// The installed programs as the desktop lists them (desktop entries), and starting them
// exactly as their entry says: the command line is split into a program and its arguments
// and started directly, never through a shell; an entry that the bus activates is activated
// over D-Bus; a program that already runs is raised instead. KavoLaunch's Fave Apps and its
// chooser use it. Owned by the Platform registry; main thread only.
class Applications : public QObject {
    Q_OBJECT
public:
    enum class Outcome { started, activated, raised, refused };
    struct LaunchResult {
        Outcome outcome = Outcome::refused;
        QString error; // why it was refused, for the log; empty otherwise
    };

    ~Applications() override = default;

    // Every installed entry, the first of each id winning, Hidden ones left out.
    virtual QList<DesktopEntry> entries() const = 0;
    // What reads `entries()` on any thread: the folders and settings are taken now, on the
    // main thread, and the files are read when it is called. For a reader of thousands of
    // entry files that must not hold the main loop.
    using EntriesReader = std::function<QList<DesktopEntry>()>;
    virtual EntriesReader entriesReader() const = 0;
    virtual std::optional<DesktopEntry> entry(const QString& id) const = 0;
    // The entry of an entry file inside one of the applications folders; none elsewhere.
    virtual std::optional<DesktopEntry> entryAt(const QString& path) const = 0;
    // The folders the entries come from, in lookup order.
    virtual QStringList folders() const = 0;
    // The entry mimeapps.list names for files of `mimeType`; none when no named entry exists.
    virtual std::optional<DesktopEntry> defaultFor(const QString& mimeType) const = 0;

    // Raises a running instance, else starts the entry with `files` (absolute paths).
    virtual LaunchResult launch(const DesktopEntry& entry, const QStringList& files = {}) = 0;
    // Starts an executable file without arguments.
    virtual LaunchResult launchExecutable(const QString& path) = 0;
    // The ids among `entries` with a window on screen now. Once watching, answered from what
    // the notices kept, without asking the window system.
    virtual QSet<QString> running(const QList<DesktopEntry>& entries) const = 0;
    // Starts keeping what runs current and telling of it (`runningChanged`).
    virtual void startWatching() = 0;

signals:
    // A program started or quit: `running` may answer otherwise now. Another window of a
    // program that runs, or one of this process's own, is no such change.
    void runningChanged();
};

} // namespace Platform
