#include "Platform/linux/vdir/VdirFolderWatcher.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

namespace Platform::linux_backend {

VdirFolderWatcher::VdirFolderWatcher(std::function<QStringList()> folders, QObject* parent)
    : QObject(parent), folders_(std::move(folders))
{
    settle_.setSingleShot(true);
    settle_.setInterval(500);
    connect(&settle_, &QTimer::timeout, this, [this] {
        refresh();
        if (changeHandler_)
            changeHandler_();
    });
}

void VdirFolderWatcher::setChangeHandler(std::function<void()> handler)
{
    changeHandler_ = std::move(handler);
    refresh();
}

void VdirFolderWatcher::refresh()
{
    if (!changeHandler_) {
        delete watcher_;
        watcher_ = nullptr;
        return;
    }
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        // A burst of changes (a sync tool writing many files) refreshes once, and a folder that
        // never rests (an ancestor watched for a root still to come) at most twice a second.
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
            if (!settle_.isActive())
                settle_.start();
        });
    }
    const QStringList folders = folders_();
    const QStringList watched = watcher_->directories();
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    // A folder that is not there yet (a root before its first calendar, a calendar before its
    // first event) is watched through the nearest folder above it that is, which tells when it
    // comes.
    QStringList existing;
    for (const QString& f : folders) {
        QFileInfo at(f);
        while (!at.isDir() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath())
            at = QFileInfo(at.absolutePath());
        const QString path = at.absoluteFilePath();
        if (at.isDir() && !existing.contains(path))
            existing << path;
    }
    if (!existing.isEmpty())
        watcher_->addPaths(existing);
}

} // namespace Platform::linux_backend
