#pragma once

// Tells a feature's poller whether its sync folder may have changed since it last looked, from
// the system's change notices (inotify through `QFileSystemWatcher`). Before anything is
// watched every look counts as a change. Where the system refuses the watch, each look
// compares the paths' times and sizes with the previous look instead: a few stat calls on the
// poller's own thread, so an unchanged folder still wakes no worker. Main thread; the watched
// paths come from the worker's passes.

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

class SyncFolderWatch final : public QObject {
    Q_OBJECT
public:
    explicit SyncFolderWatch(QObject* parent = nullptr);

    // Watches exactly these folders and files from now on (the feature folder and, inside it,
    // the peers' files, whose in-place rewrites the folder's own notices miss). A path the
    // system refuses leaves the notices unusable until the next call; the looks compare the
    // paths' times and sizes meanwhile, so nothing is missed.
    void watch(const QStringList& folders, const QStringList& files);
    // Stops watching; every look counts as a change again.
    void clear();
    // True when the watched paths may have changed since the last call (always true with
    // nothing watched); the notice is used up.
    bool takeChange();
    bool isWatching() const { return usable_; }
    // A notice came that no look has used up yet; always true while nothing usable is watched
    // (the looks then compare the paths instead, so the poller must go on looking).
    bool hasChange() const { return !usable_ || changed_; }

signals:
    // The system told of a change of a watched path: a poller that rests until something
    // changes looks again.
    void noticed();

private:
    QByteArray fingerprint() const;

    QFileSystemWatcher watcher_;
    QStringList folders_;
    QStringList files_;
    bool usable_ = false;
    bool changed_ = true;
    // The paths' times and sizes at the last look, while the notices are refused; empty
    // until the first look.
    QByteArray lastFingerprint_;
};
