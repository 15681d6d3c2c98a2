#include "KavoDock/KavoDockPromises.h"

#include "FileKit/RegularFile.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/WorkerPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include <unistd.h>

namespace KavoDockPromises {

QString makeFolder(const QString& prefix)
{
    const QString path = QDir::tempPath() + u'/' + prefix +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!QDir().mkpath(path))
        return {};
    // Another program's file lands here on the user's behalf: nobody else reads it.
    if (!QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner))
        return {};
    return path;
}

std::optional<KavoDockItem> read(const QString& path, qint64 maximumImageBytes)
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
        if (result.isLoaded())
            return KavoDockItem::image(result.bytes, now);
        if (result.status != FileKit::ReadStatus::tooLarge)
            return std::nullopt;
    }
    // Held by reference, as any dropped file: it must be a regular file, and no link.
    const int fd = FileKit::openRegular(path, FileKit::Links::refuse);
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    return KavoDockItem::file(QUrl::fromLocalFile(path), now);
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

void readReceived(const QString& folder, qint64 maximumImageBytes, QObject* context,
                  Deliver deliver, std::function<void(int)> done)
{
    // One job per drop reads its files one after the other, in order, however long each takes;
    // another drop's job runs beside it.
    static auto* pool = new Platform::WorkerPool({2, 4, std::chrono::milliseconds(30000)});
    QPointer<QObject> guard(context);
    pool->start([folder, maximumImageBytes, guard,
                 reader = promiseReader(context, std::move(deliver), maximumImageBytes),
                 done = std::move(done)] {
        int delivered = 0;
        for (const QString& path : receivedFiles(folder))
            if (reader(path, false))
                ++delivered;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, delivered] {
                if (guard)
                    done(delivered);
            },
            Qt::QueuedConnection);
    });
}

} // namespace KavoDockPromises
