#include "KavoDock/KavoDockPromises.h"

#include "FileKit/RegularFile.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/WorkerPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <unistd.h>

namespace KavoDockPromises {

namespace {

const QString dropPrefix = QStringLiteral("KavoDockPromises-");

// This run's drop folders, which the run removes: when their files are no longer needed, and
// at the latest when the app quits.
struct Folders {
    QMutex lock;
    QSet<QString> made;
    QSet<QString> forSharing;
};
Folders& folders()
{
    static auto* all = new Folders;
    return *all;
}

void removeAllAtQuit()
{
    QSet<QString> made;
    {
        QMutexLocker locked(&folders().lock);
        made = std::exchange(folders().made, {});
    }
    for (const QString& folder : made)
        QDir(folder).removeRecursively();
}

// Removes one entry of a drop folder as it stands: a link as the link, a folder with what it
// holds (never through a link), anything else by its name.
void removeEntry(const QFileInfo& entry)
{
    if (entry.isDir() && !entry.isSymLink())
        QDir(entry.absoluteFilePath()).removeRecursively();
    else
        QFile::remove(entry.absoluteFilePath());
}

} // namespace

QString makeFolder(const QString& prefix)
{
    const bool drop = prefix == dropPrefix;
    if (drop && QCoreApplication::instance()) {
        static const bool watching = [] {
            tidyLeftFolders(QDateTime::currentDateTimeUtc());
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             QCoreApplication::instance(), &removeAllAtQuit);
            return true;
        }();
        (void)watching;
    }
    const QString path = QDir::tempPath() + u'/' + prefix +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!QDir().mkpath(path))
        return {};
    // Another program's file lands here on the user's behalf: nobody else reads it.
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner)) {
        QDir().rmdir(path);
        return {};
    }
    if (drop) {
        QMutexLocker locked(&folders().lock);
        folders().made.insert(path);
    }
    return path;
}

void removeFolder(const QString& folder)
{
    {
        QMutexLocker locked(&folders().lock);
        folders().forSharing.remove(folder);
        if (!folders().made.remove(folder))
            return;
    }
    QDir(folder).removeRecursively();
}

void markForSharing(const QString& folder)
{
    QMutexLocker locked(&folders().lock);
    if (folders().made.contains(folder))
        folders().forSharing.insert(folder);
}

void shared(const QStringList& paths)
{
    QSet<QString> done;
    {
        QMutexLocker locked(&folders().lock);
        for (const QString& path : paths) {
            const QString folder = QFileInfo(path).path();
            if (folders().forSharing.contains(folder))
                done.insert(folder);
        }
    }
    for (const QString& folder : done)
        removeFolder(folder);
}

QString folderHolding(const QString& path)
{
    const QString folder = QFileInfo(path).path();
    QMutexLocker locked(&folders().lock);
    return folders().made.contains(folder) ? folder : QString();
}

void tidyLeftFolders(const QDateTime& now)
{
    const QDir temp(QDir::tempPath());
    for (const QFileInfo& entry : temp.entryInfoList(
             {dropPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (entry.isSymLink() || entry.ownerId() != ::getuid())
            continue;
        const QDateTime modified = entry.lastModified();
        if (modified.isValid() && modified.secsTo(now) <= 86400)
            continue;
        QMutexLocker locked(&folders().lock);
        if (!folders().made.contains(entry.absoluteFilePath()))
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

std::optional<KavoDockItem> read(const QString& path, qint64 maximumImageBytes)
{
    return readFile(path, maximumImageBytes).item;
}

Reading readFile(const QString& path, qint64 maximumImageBytes)
{
    const QDateTime now =
        Platform::installed().clock ? Platform::clock().now() : QDateTime::currentDateTimeUtc();
    static const QMimeDatabase types;
    if (types.mimeTypeForFile(path, QMimeDatabase::MatchExtension)
            .name()
            .startsWith(QLatin1String("image/"))) {
        FileKit::ReadOptions options;
        options.maximumSize = maximumImageBytes;
        options.refuseEmpty = true;
        const FileKit::ReadResult result = FileKit::read(path, options);
        // The picture keeps the name its source gave it, as a card and when it leaves again.
        if (result.isLoaded())
            return {KavoDockItem::image(result.bytes, now, QFileInfo(path).fileName())};
        if (result.status != FileKit::ReadStatus::tooLarge)
            return {std::nullopt, result.status};
    }
    // Held by reference, as any dropped file: it must be a regular file, and no link.
    FileKit::ReadStatus refusal = FileKit::ReadStatus::missing;
    const int fd = FileKit::openRegular(path, FileKit::Links::refuse, &refusal);
    if (fd < 0)
        return {std::nullopt, refusal};
    ::close(fd);
    return {KavoDockItem::file(QUrl::fromLocalFile(path), now)};
}

QStringList receivedFiles(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

Reader promiseReader(QObject* context, Deliver deliver, qint64 maximumImageBytes)
{
    QPointer<QObject> guard(context);
    return
        [guard, deliver = std::move(deliver), maximumImageBytes](const QString& path, bool failed) {
            if (failed)
                return false;
            const std::optional<KavoDockItem> item = read(path, maximumImageBytes);
            if (!item)
                return false;
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, deliver, item = *item] {
                    if (guard)
                        deliver({item});
                },
                Qt::QueuedConnection);
            return true;
        };
}

void readReceived(const QString& folder, const QString& named, qint64 maximumImageBytes,
                  QObject* context, std::function<void(const ReceivedItems&)> done)
{
    // One job per drop reads its files one after the other, in order, however long each takes;
    // another drop's job runs beside it.
    static auto* pool = new Platform::WorkerPool({2, 4, std::chrono::milliseconds(30000)});
    QPointer<QObject> guard(context);
    pool->start([folder, named, maximumImageBytes, guard, done = std::move(done)] {
        ReceivedItems received;
        // Everything the source left, links, pipes and folders too: each is taken or removed.
        const QFileInfoList entries = QDir(folder).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QFileInfoList taken;
        const QString namedName = QFileInfo(named).fileName();
        for (const QFileInfo& entry : entries)
            if (!namedName.isEmpty() && entry.fileName() == namedName)
                taken.append(entry);
        if (taken.isEmpty())
            taken = entries.mid(0, maximumReceivedFiles);
        received.left = int(entries.size() - taken.size());
        QSet<QString> kept;
        for (const QFileInfo& entry : taken) {
            const Reading reading = readFile(entry.absoluteFilePath(), maximumImageBytes);
            if (!reading.item) {
                if (!received.refusal)
                    received.refusal = reading.refusal;
                continue;
            }
            received.items.append(*reading.item);
            if (reading.item->kind == KavoDockKind::file)
                kept.insert(entry.absoluteFilePath());
        }
        // What no item refers to goes now: a picture's bytes are in its item, and what was
        // refused or not taken was never the user's to keep.
        for (const QFileInfo& entry : entries)
            if (!kept.contains(entry.absoluteFilePath()))
                removeEntry(entry);
        if (kept.isEmpty())
            removeFolder(folder);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, received] {
                if (guard)
                    done(received);
            },
            Qt::QueuedConnection);
    });
}

} // namespace KavoDockPromises
