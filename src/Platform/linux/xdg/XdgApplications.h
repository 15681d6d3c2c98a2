#pragma once

#include "Platform/Applications.h"
#include "Platform/Paths.h"
#include "Platform/ProcessInfo.h"
#include "Platform/linux/x11/X11PropertyChanges.h"

#include <QHash>

#include <functional>
#include <memory>
#include <mutex>

namespace Platform::linux_backend {

// What tells a client window's program: both names of its WM_CLASS (instance and class), the
// application id a GTK program sets, and the program file its process runs.
struct RunningClient {
    QStringList classes;
    QString applicationID;
    QString program;
    bool isOwn = false; // a window of this process
    // False while the window has told nothing of itself yet.
    bool isKnown() const
    {
        return !classes.isEmpty() || !applicationID.isEmpty() || !program.isEmpty();
    }
    bool operator==(const RunningClient&) const = default;
};

// Desktop entries from the XDG data directories, started with QProcess (program and argument
// list, no shell) or over the bus (org.freedesktop.Application) for D-Bus activated entries.
// A running program is found by the WM_CLASS of the windows on `_NET_CLIENT_LIST` and raised
// through ActiveApps. Once watching, what the listed windows are is kept from that list's
// changes, each window asked once, and `runningChanged` tells only of programs starting and
// quitting (not of another window of a program that runs, nor of this process's panels), so a
// look at what runs costs no round trip to the server. The folders
// and settings are read afresh at every call, so an isolated run's scratch home is honoured;
// an entry file read by its path is kept while its file, and the environment it was read in,
// stay the same (Kavo Launch asks for every Fave App's entry at each opening and each paint).
class XdgApplications final : public Applications {
    Q_OBJECT
public:
    using EnvironmentSource = std::function<DesktopEntries::Environment()>;
    explicit XdgApplications(EnvironmentSource environment);
    ~XdgApplications() override;

    QList<DesktopEntry> entries() const override;
    EntriesReader entriesReader() const override;
    std::optional<DesktopEntry> entry(const QString& id) const override;
    std::optional<DesktopEntry> entryAt(const QString& path) const override;
    QStringList folders() const override;
    std::optional<DesktopEntry> defaultFor(const QString& mimeType) const override;
    LaunchResult launch(const DesktopEntry& entry, const QStringList& files) override;
    LaunchResult launchExecutable(const QString& path) override;
    QSet<QString> running(const QList<DesktopEntry>& entries) const override;
    void startWatching() override;

    // The environment of this process as the entries are looked up in: the XDG folders of
    // `paths`, the locale, the desktop and the search path of `process`.
    static DesktopEntries::Environment environmentOf(const Paths& paths,
                                                     const ProcessInfo& process);

private:
    LaunchResult start(const DesktopEntry& entry, const QStringList& files);
    void followClientList();
    EnvironmentSource environment_;
    bool watching_ = false;
    // The root's client list, heard while watching.
    std::unique_ptr<x11::PropertyChanges> clientList_;
    QHash<quint32, RunningClient> windows_; // the listed windows, while watching
    // The programs with a window now (this process's own for good once seen), while watching.
    QList<RunningClient> programs_;
    struct Read {
        DesktopEntries::Environment environment;
        QByteArray stamp; // the file's device, inode, size and change times
        std::optional<DesktopEntry> entry;
    };
    mutable std::mutex readMutex_;
    mutable QHash<QString, Read> read_; // by path
};

} // namespace Platform::linux_backend
