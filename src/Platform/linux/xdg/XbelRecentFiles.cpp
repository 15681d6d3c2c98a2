#include "Platform/linux/xdg/XbelRecentFiles.h"

#include "Platform/RegularFile.h"
#include "Platform/WorkerPool.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimeZone>

#include <sys/stat.h>

namespace Platform::linux_backend {

XbelRecentFiles::XbelRecentFiles(std::function<QString()> file) : file_(std::move(file))
{
    batch_.setSingleShot(true);
    batch_.setInterval(1000);
    connect(&batch_, &QTimer::timeout, this, [this] { read(); });
}

XbelRecentFiles::~XbelRecentFiles() = default;

XbelRecentFiles::Read XbelRecentFiles::readRecord(const QString& file)
{
    const auto bytes = RegularFile::read(file, maximumSize);
    if (bytes.status == RegularFile::Status::missing)
        return {Status::ready, {}};
    if (bytes.status != RegularFile::Status::loaded)
        return {Status::unavailable, {}};
    auto files = RecentFiles::parse(bytes.bytes);
    if (!files)
        return {Status::unavailable, {}};
    // One stat per file: a record holds thousands, and a rebuild must stay well inside a frame.
    for (RecentFile& recent : *files) {
        struct stat status {};
        // lstat: a record that names a link to a file the user never opened (/etc/shadow) must
        // not show that file's size, and a FIFO or a device is nothing to open.
        recent.exists = ::lstat(QFile::encodeName(recent.path).constData(), &status) == 0;
        if (!recent.exists)
            continue;
        recent.isDirectory = S_ISDIR(status.st_mode);
        recent.isRegular = S_ISREG(status.st_mode);
        if (!recent.isRegular)
            continue;
        recent.size = qint64(status.st_size);
        recent.modified = QDateTime::fromMSecsSinceEpoch(
            qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000, Qt::UTC);
    }
    return {Status::ready, std::move(*files)};
}

void XbelRecentFiles::start()
{
    if (started_)
        return;
    started_ = true;
    if (status_ == Status::idle) {
        status_ = Status::loading;
        emit updated();
    }
    watch();
    read();
}

void XbelRecentFiles::stop()
{
    started_ = false;
    batch_.stop();
    ++generation_;
    delete watcher_;
    watcher_ = nullptr;
}

void XbelRecentFiles::watch()
{
    delete watcher_;
    watcher_ = new QFileSystemWatcher(this);
    const QString file = file_();
    const QString folder = QFileInfo(file).absolutePath();
    if (QFileInfo(folder).isDir())
        watcher_->addPath(folder);
    if (QFileInfo::exists(file))
        watcher_->addPath(file);
    auto changed = [this] {
        // A replaced file drops out of the watch: take it in again.
        const QString path = file_();
        if (watcher_ && QFileInfo::exists(path) && !watcher_->files().contains(path))
            watcher_->addPath(path);
        if (!batch_.isActive())
            batch_.start();
    };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
}

namespace {
// The list is another program's file, which may sit on a slow disk: never on Qt's global pool,
// which painting waits on. Never destroyed, so quit does not wait for a stalled read.
WorkerPool& recentFilesPool()
{
    static auto* pool = new WorkerPool({1, 2, std::chrono::milliseconds(3000)});
    return *pool;
}
} // namespace

void XbelRecentFiles::read()
{
    const quint64 generation = ++generation_;
    const QString file = file_();
    QPointer<XbelRecentFiles> guard(this);
    recentFilesPool().start([guard, generation, file] {
        Read result = readRecord(file);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, generation, result = std::move(result)] {
                if (!guard || guard->generation_ != generation)
                    return;
                if (guard->status_ == result.status && guard->files_ == result.files)
                    return;
                guard->status_ = result.status;
                guard->files_ = result.files;
                emit guard->updated();
            },
            Qt::QueuedConnection);
    });
}

} // namespace Platform::linux_backend
