#include "SyncFolderKit/SyncFolderWatch.h"

SyncFolderWatch::SyncFolderWatch(QObject* parent) : QObject(parent)
{
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { changed_ = true; });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { changed_ = true; });
}

void SyncFolderWatch::watch(const QStringList& folders, const QStringList& files)
{
    if (usable_ && folders == folders_ && files == files_ &&
        watcher_.directories().size() == folders.size() && watcher_.files().size() == files.size())
        return;
    clear();
    folders_ = folders;
    files_ = files;
    const QStringList refused = watcher_.addPaths(folders + files);
    usable_ = refused.isEmpty() && !folders.isEmpty();
    // What happened between the pass that named these paths and now was not seen.
    changed_ = true;
}

void SyncFolderWatch::clear()
{
    const QStringList watched = watcher_.directories() + watcher_.files();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    folders_.clear();
    files_.clear();
    usable_ = false;
    changed_ = true;
}

bool SyncFolderWatch::takeChange()
{
    if (!usable_)
        return true;
    const bool changed = changed_;
    changed_ = false;
    return changed;
}
