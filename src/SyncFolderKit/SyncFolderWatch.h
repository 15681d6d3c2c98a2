#pragma once

// Tells a feature's poller whether its sync folder may have changed since it last looked, from
// the system's change notices (inotify through `QFileSystemWatcher`). Where no notice can be
// had (nothing watched yet, or the system refuses the watch) every look counts as a change, so
// the poller keeps its rhythm. Main thread; the watched paths come from the worker's passes.

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

class SyncFolderWatch final : public QObject {
    Q_OBJECT
public:
    explicit SyncFolderWatch(QObject* parent = nullptr);

    // Watches exactly these folders and files from now on (the feature folder and, inside it,
    // the peers' files, whose in-place rewrites the folder's own notices miss). A path the
    // system refuses leaves the watch unusable until the next call, so nothing is missed.
    void watch(const QStringList& folders, const QStringList& files);
    // Stops watching; every look counts as a change again.
    void clear();
    // True when the watched paths may have changed since the last call (always true without a
    // usable watch); the notice is used up.
    bool takeChange();
    bool isWatching() const { return usable_; }

private:
    QFileSystemWatcher watcher_;
    QStringList folders_;
    QStringList files_;
    bool usable_ = false;
    bool changed_ = true;
};
