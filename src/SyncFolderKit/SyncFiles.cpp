#include "SyncFolderKit/SyncFiles.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/RegularFile.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Lives in every folder the kit writes; its leading "." keeps readers away from it.
const QString lockFileName = QStringLiteral(".tolvane-sync.lock");
const QString placeholderSuffix = QStringLiteral(".icloud");

std::atomic<int> injectedWriteError{0};

// The paths this process has already handed to the container; only grows.
std::mutex& registryLock()
{
    static std::mutex lock;
    return lock;
}

QSet<QString>& registered()
{
    static QSet<QString> paths;
    return paths;
}

// The temporary files killed writes left in each folder this run has written into, by the name
// of the file each was for, found by listing the folder at its first write. Listing at every
// write instead made a feature that keeps one file per picture pay for the whole folder at each
// of them: writing N assets read N folders of up to N names. A write killed later in this run
// leaves its temporary file to the next run's listing.
struct Leftovers {
    std::mutex lock;
    QHash<QString, QHash<QString, QStringList>> byFolder;
    int listings = 0;
};

Leftovers& leftovers()
{
    static Leftovers state;
    return state;
}

// Only under the folder's lock: every live writer of a name in it holds that lock, so whatever
// temporary file of a kit-written name is there meanwhile was abandoned.
void removeLeftoverTemporaries(const QString& folder, const QString& destinationName)
{
    QStringList names;
    {
        Leftovers& state = leftovers();
        const std::lock_guard guard(state.lock);
        auto found = state.byFolder.find(folder);
        if (found == state.byFolder.end()) {
            QHash<QString, QStringList> byDestination;
            const QStringList entries =
                QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
            for (const QString& entry : entries) {
                const QString destination = FileKit::destinationOfTemporary(entry);
                if (!destination.isEmpty())
                    byDestination[destination].append(entry);
            }
            ++state.listings;
            found = state.byFolder.insert(folder, byDestination);
        }
        names = found->take(destinationName);
    }
    for (const QString& name : names)
        ::unlink(QFile::encodeName(folder + u'/' + name).constData());
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~FileDescriptor() { close(); }
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // The result of close(2): a write is only known to have landed when this succeeds.
    bool close()
    {
        if (fd_ < 0)
            return true;
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

int openPath(const QString& path, int flags, mode_t mode = 0)
{
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool entryExists(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Holds the folder's lock file under flock for as long as it lives. The lock only orders the
// processes of this machine; the rename is what keeps every file whole. A folder whose file
// system has no locks (some network and FUSE mounts) is therefore worked on without one rather
// than not at all.
class FolderLock {
public:
    // Non-blocking opens: a FIFO that a peer put in the lock file's place cannot hang us.
    FolderLock(const QString& folder, int operation)
    {
        const QString path = folder + u'/' + lockFileName;
        int fd = openPath(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0 && operation == LOCK_SH)
            fd = openPath(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
        fd_ = FileDescriptor(fd);
        if (!fd_.isOpen())
            return;
        int result;
        while ((result = ::flock(fd_.get(), operation)) != 0 && errno == EINTR) {
        }
        held_ = result == 0;
    }
    // True when the lock is really held (not on a file system without locks).
    bool isHeld() const { return held_; }

private:
    bool held_ = false;
    FileDescriptor fd_;
};

SyncFileStamp stampOf(const struct stat& info)
{
    return {static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino),
            static_cast<qint64>(info.st_size),
            static_cast<qint64>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::optional<QByteArray> readRegularFile(const QString& path, bool* tooLarge, qint64 maximumSize,
                                          SyncFileStamp* stamp = nullptr)
{
    // Links refused: a peer's "file" that is a symbolic link would otherwise hand this
    // machine's own files to the feature (and from there back into the sync folder).
    FileKit::ReadResult file = FileKit::read(path, {maximumSize, FileKit::Links::refuse});
    if (stamp && file.stamp.inode != 0)
        *stamp = {file.stamp.device, file.stamp.inode, file.stamp.size,
                  file.stamp.modifiedNanoseconds};
    if (file.status == FileKit::ReadStatus::tooLarge && tooLarge)
        *tooLarge = true;
    if (!file.isLoaded())
        return std::nullopt;
    return std::move(file.bytes);
}

void requestDownload(const QString& file)
{
    if (const auto container = SyncStorage::shared().container())
        container->requestDownload(file);
}

void noteWriteResult(const QString& file, int error)
{
    if (const auto container = SyncStorage::shared().container())
        container->noteWriteResult(file, error);
}

} // namespace

std::optional<SyncFileStamp> SyncFileStamp::of(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return stampOf(info);
}

std::optional<QString> SyncFiles::directory(const QString& name, const SyncStorage& storage)
{
    return storage.directory(name);
}

bool SyncFiles::isValidName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(QChar(0)) &&
           !name.startsWith(u'.');
}

bool SyncFiles::isValidDeviceName(const QString& name)
{
    return isValidName(name) && !isICloudDuplicate(name);
}

std::optional<QString> SyncFiles::deviceFile(const QString& folder, const QString& deviceName,
                                             const QString& pathExtension)
{
    if (!isValidDeviceName(deviceName) || pathExtension.isEmpty() || pathExtension.contains(u'/') ||
        pathExtension.contains(QChar(0)))
        return std::nullopt;
    const QString base = QDir::cleanPath(folder);
    const QString prefix = base.endsWith(u'/') ? base : base + u'/';
    const QString resolved = QDir::cleanPath(prefix + deviceName + u'.' + pathExtension);
    if (!resolved.startsWith(prefix) || resolved.mid(prefix.size()).contains(u'/'))
        return std::nullopt;
    return resolved;
}

void SyncFiles::publish(const QByteArray& bytes, const QString& destination)
{
    publishFile(bytes, destination);
}

int SyncFiles::publishFile(const QByteArray& bytes, const QString& destination)
{
    bool known;
    {
        const std::lock_guard guard(registryLock());
        known = registered().contains(destination);
    }
    const int error = writeFile(bytes, destination);
    if (known || error != 0)
        return error;
    const auto container = SyncStorage::shared().container();
    if (!container || !container->makeUbiquitous(destination))
        return 0;
    const std::lock_guard guard(registryLock());
    registered().insert(destination);
    return 0;
}

bool SyncFiles::coordinatedWrite(const QByteArray& bytes, const QString& destination)
{
    return writeFile(bytes, destination) == 0;
}

int SyncFiles::writeFile(const QByteArray& bytes, const QString& destination)
{
    const QString folder = FileKit::folderOf(destination);
    if (FileKit::nameOf(destination).isEmpty())
        return EINVAL;
    if (const int injected = injectedWriteError.load()) {
        noteWriteResult(destination, injected);
        return injected;
    }
    const FolderLock lock(folder, LOCK_EX);
    // Only under the folder lock: every live writer of the destination holds it.
    if (lock.isHeld())
        removeLeftoverTemporaries(folder, FileKit::nameOf(destination));

    // A sync copy holds the user's data wherever the folder lies: the owner's alone.
    FileKit::WriteOptions options;
    options.ownerOnly = true;
    const int error = FileKit::replace(destination, bytes, options).systemError;
    noteWriteResult(destination, error);
    return error;
}

int SyncFiles::folderListingsForTesting()
{
    Leftovers& state = leftovers();
    const std::lock_guard guard(state.lock);
    return state.listings;
}

void SyncFiles::failWritesForTesting(int error)
{
    injectedWriteError.store(error);
}

bool SyncFiles::isStorageFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

SyncFolderCheck SyncFiles::checkFolder(const QString& folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return SyncFolderCheck::missing;
    if (S_ISLNK(info.st_mode))
        return SyncFolderCheck::link;
    if (!S_ISDIR(info.st_mode))
        return SyncFolderCheck::notFolder;
    if (info.st_uid != ::getuid())
        return SyncFolderCheck::notOwned;
    return SyncFolderCheck::usable;
}

QString SyncFiles::describe(SyncFolderCheck check)
{
    switch (check) {
    case SyncFolderCheck::usable:
        return QStringLiteral("usable");
    case SyncFolderCheck::missing:
        return QStringLiteral("it is missing");
    case SyncFolderCheck::link:
        return QStringLiteral("it is a link, which is not followed");
    case SyncFolderCheck::notFolder:
        return QStringLiteral("it is not a folder");
    case SyncFolderCheck::notOwned:
        return QStringLiteral("it belongs to another user");
    }
    return {};
}

QMap<QString, QByteArray> SyncFiles::readOtherDevices(const QString& folder,
                                                      const QString& excluding,
                                                      const QString& pathExtension,
                                                      QStringList* tooLarge)
{
    return readOtherDevices(folder, excluding, pathExtension, maximumPeerFileSize, tooLarge);
}

QMap<QString, QString> SyncFiles::otherDeviceFiles(const QString& folder, const QString& excluding,
                                                   const QString& pathExtension)
{
    QMap<QString, QString> result;
    const QDir dir(folder);
    if (!dir.exists())
        return result;
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& entry : entries) {
        QString fileName = entry;
        if (entry.startsWith(u'.') && entry.endsWith(placeholderSuffix)) {
            const qsizetype length = entry.size() - 1 - placeholderSuffix.size();
            if (length <= 0)
                continue;
            fileName = entry.mid(1, length);
        }
        const qsizetype dot = fileName.lastIndexOf(u'.');
        if (dot <= 0 || fileName.mid(dot + 1) != pathExtension)
            continue;
        // A name from a peer is data until it passes the same checks as our own.
        const QString device = fileName.left(dot);
        if (device == excluding || isICloudDuplicate(device) || !isValidName(device))
            continue;
        result.insert(device, folder + u'/' + fileName);
    }
    return result;
}

QMap<QString, QByteArray> SyncFiles::readOtherDevices(const QString& folder,
                                                      const QString& excluding,
                                                      const QString& pathExtension,
                                                      qint64 maximumFileSize, QStringList* tooLarge)
{
    QMap<QString, QByteArray> result;
    const auto files = otherDeviceFiles(folder, excluding, pathExtension);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        bool oversized = false;
        if (auto bytes = read(it.value(), maximumFileSize, &oversized))
            result.insert(it.key(), *bytes);
        else if (oversized && tooLarge && !tooLarge->contains(it.value()))
            tooLarge->append(it.value());
    }
    return result;
}

std::optional<QByteArray> SyncFiles::read(const QString& file, bool* tooLarge)
{
    return read(file, maximumPeerFileSize, tooLarge);
}

std::optional<QByteArray> SyncFiles::read(const QString& file, qint64 maximumFileSize,
                                          bool* tooLarge)
{
    return read(file, maximumFileSize, tooLarge, nullptr);
}

std::optional<QByteArray> SyncFiles::read(const QString& file, qint64 maximumFileSize,
                                          bool* tooLarge, SyncFileStamp* stamp)
{
    if (entryExists(file)) {
        requestDownload(file);
        const FolderLock lock(FileKit::folderOf(file), LOCK_SH);
        return readRegularFile(file, tooLarge, maximumFileSize, stamp);
    }
    if (entryExists(placeholderURL(file)))
        requestDownload(file);
    return std::nullopt;
}

QString SyncFiles::placeholderURL(const QString& file)
{
    return FileKit::folderOf(file) + QStringLiteral("/.") + FileKit::nameOf(file) +
           placeholderSuffix;
}

bool SyncFiles::exists(const QString& file)
{
    return entryExists(file) || entryExists(placeholderURL(file));
}

bool SyncFiles::isICloudDuplicate(const QString& name)
{
    qsizetype i = name.size();
    while (i > 0 && name.at(i - 1) >= u'0' && name.at(i - 1) <= u'9')
        --i;
    return i < name.size() && i > 0 && name.at(i - 1) == u' ';
}
