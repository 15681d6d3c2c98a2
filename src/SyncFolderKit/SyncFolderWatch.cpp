#include "SyncFolderKit/SyncFolderWatch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

SyncFolderWatch::SyncFolderWatch(QObject* parent) : QObject(parent)
{
    const auto notice = [this] {
        changed_ = true;
        emit noticed();
    };
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, notice);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, notice);
}

void SyncFolderWatch::watch(const QStringList& folders, const QStringList& files)
{
    const bool same = folders == folders_ && files == files_;
    if (usable_ && same && watcher_.directories().size() == folders.size() &&
        watcher_.files().size() == files.size())
        return;
    // A refused watch asked again for the same paths keeps comparing with its last look:
    // starting over would count every pass's own look as a change.
    const QByteArray kept = same ? lastFingerprint_ : QByteArray();
    clear();
    lastFingerprint_ = kept;
    folders_ = folders;
    files_ = files;
    const QStringList refused = watcher_.addPaths(folders + files);
    usable_ = refused.isEmpty() && !folders.isEmpty();
    // What happened between the pass that named these paths and now was not seen.
    changed_ = true;
    if (usable_)
        lastFingerprint_.clear();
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
    lastFingerprint_.clear();
}

QByteArray SyncFolderWatch::fingerprint() const
{
    // A folder tells of entries added, removed or renamed in (an atomic write) by its list of
    // names as well as its time, which moves only by whole milliseconds; a file of a rewrite
    // in place by its time and size.
    QByteArray print;
    for (const QString& folder : folders_)
        print +=
            QDir(folder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .join(u'/')
                .toUtf8() +
            '\n';
    for (const QString& path : folders_ + files_) {
        const QFileInfo info(path);
        print += path.toUtf8() + '\0';
        if (info.exists())
            print += QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + ' ' +
                     QByteArray::number(info.size()) + ' ' +
                     QByteArray::number(info.metadataChangeTime().toMSecsSinceEpoch());
        print += '\n';
    }
    return print;
}

bool SyncFolderWatch::takeChange()
{
    if (!usable_) {
        if (folders_.isEmpty())
            return true;
        QByteArray now = fingerprint();
        const bool changed = now != lastFingerprint_;
        lastFingerprint_ = std::move(now);
        return changed;
    }
    const bool changed = changed_;
    changed_ = false;
    return changed;
}
