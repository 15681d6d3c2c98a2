#include "SelfCheck/PromiseDrop.h"

#include "FileKit/AtomicFile.h"
#include "Platform/NestedWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMutexLocker>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>

namespace PromiseDrop {

void Once::resume(std::optional<bool> value)
{
    Continuation taken;
    {
        QMutexLocker locker(&lock_);
        taken = std::move(continuation_);
        continuation_ = nullptr;
    }
    if (taken)
        taken(value);
}

bool Once::isDone() const
{
    QMutexLocker locker(&lock_);
    return !continuation_;
}

namespace {

// Replaces the destination with a copy of `source` the way a receiver writes a dropped file:
// whole or not at all.
bool writeCopy(const QString& source, const QString& destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return FileKit::replace(destination,
                            [&in](int fd) {
                                while (!in.atEnd()) {
                                    const QByteArray chunk = in.read(1 << 16);
                                    if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                                        return false;
                                    if (!FileKit::writeAll(fd, chunk))
                                        return false;
                                }
                                return true;
                            })
        .isWritten();
}

bool folderIsWritable(const QString& destination)
{
    const QFileInfo folder(QFileInfo(destination).absolutePath());
    return folder.isDir() && folder.isWritable();
}

} // namespace

std::optional<bool> deliver(const QMimeData* provider, const QString& destination,
                            int timeoutMilliseconds)
{
    if (!provider)
        return false;
    // The result lives beside the loop; whoever answers first stores it and ends the wait.
    struct Wait {
        QMutex lock;
        bool answered = false;
        std::optional<bool> result;
        bool isAnswered()
        {
            QMutexLocker locker(&lock);
            return answered;
        }
    };
    auto wait = std::make_shared<Wait>();
    Platform::NestedWait nested;
    QPointer<Platform::NestedWait> nestedRef(&nested);
    auto once = std::make_shared<Once>([wait, nestedRef](std::optional<bool> value) {
        {
            QMutexLocker locker(&wait->lock);
            wait->answered = true;
            wait->result = value;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [nestedRef] {
                if (nestedRef)
                    nestedRef->finish();
            },
            Qt::QueuedConnection);
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [once] { once->resume(std::nullopt); });
    limit.start(timeoutMilliseconds);

    if (!folderIsWritable(destination)) {
        once->resume(false);
    } else {
        // The data answers when its file is ready; the loop turns meanwhile, so the time limit
        // can end the delivery before the answer comes.
        const QList<QUrl> urls = provider->urls();
        if (!once->isDone()) {
            QString source;
            for (const QUrl& url : urls) {
                if (url.isLocalFile()) {
                    source = url.toLocalFile();
                    break;
                }
            }
            if (source.isEmpty())
                once->resume(false);
            else
                QThreadPool::globalInstance()->start(
                    [once, source, destination] { once->resume(writeCopy(source, destination)); });
        }
    }
    // The answer ends the wait through the event queue, so one that came while the data was
    // still being asked (its loop ran the queue) is already there and the wait is not needed.
    // The limit answers within its time; a quit ends the wait with no answer.
    if (!wait->isAnswered() &&
        nested.run(std::chrono::milliseconds(timeoutMilliseconds) + std::chrono::seconds(5)) ==
            Platform::NestedWait::Outcome::quitting)
        return std::nullopt;
    QMutexLocker locker(&wait->lock);
    return wait->result;
}

} // namespace PromiseDrop
