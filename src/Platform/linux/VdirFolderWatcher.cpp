#include "Platform/linux/VdirFolderWatcher.h"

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
        // A burst of changes (a sync tool writing many files) refreshes once.
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    }
    const QStringList folders = folders_();
    const QStringList watched = watcher_->directories();
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    QStringList existing;
    for (const QString& f : folders) {
        if (QFileInfo(f).isDir())
            existing << f;
    }
    if (!existing.isEmpty())
        watcher_->addPaths(existing);
}

} // namespace Platform::linux_backend
