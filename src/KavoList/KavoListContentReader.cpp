#include "KavoList/KavoListContentReader.h"

#include "Clipboard/ClipboardMonitor.h"
#include "KavoListKit/KavoListGifLink.h"
#include "Platform/Http.h"
#include "Platform/Platform.h"
#include "Platform/RegularFile.h"

#include "FileKit/RegularFile.h"
#include "Platform/FilePromises.h"
#include "Platform/WorkerPool.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>
#include <QUuid>

namespace {

bool isGIFBytes(const QByteArray& bytes)
{
    return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
}

} // namespace

std::optional<ClipPayload>
KavoListContentReader::immediate(const Platform::PasteboardBoard& pasteboard)
{
    if (const auto gif = pasteboard.data(Platform::PasteboardTypes::gif))
        return ClipPayload::gif(*gif);
    const QList<QUrl> files = pasteboard.fileUrls();
    if (!files.isEmpty()) {
        if (files.size() > 1)
            return std::nullopt;
        const QString path = files.first().toLocalFile();
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        if (!type.isValid() || !type.name().startsWith(QLatin1String("image/")))
            return std::nullopt;
        // Only a regular file, and never more than the limit read into memory.
        const auto file = Platform::RegularFile::read(path, gifByteLimit);
        if (file.status != Platform::RegularFile::Status::loaded)
            return std::nullopt;
        return isGIFBytes(file.bytes) ? ClipPayload::gif(file.bytes)
                                      : ClipPayload::image(file.bytes);
    }
    if (hasImagePromise(pasteboard))
        return std::nullopt;
    if (!gifLink(pasteboard) || pasteboard.hasType(Platform::PasteboardTypes::rtf))
        return ClipboardMonitor::capture(pasteboard);
    return std::nullopt;
}

std::optional<QUrl> KavoListContentReader::gifLink(const Platform::PasteboardBoard& pasteboard)
{
    QList<QUrl> urls = pasteboard.fileUrls();
    if (const auto text = pasteboard.string()) {
        const QUrl typed(text->trimmed(), QUrl::StrictMode);
        if (typed.isValid() && !typed.scheme().isEmpty())
            urls << typed;
    }
    std::optional<QString> html;
    if (const auto bytes = pasteboard.data(Platform::PasteboardTypes::html))
        html = QString::fromUtf8(*bytes);
    return KavoListGifLink::find(urls, html);
}

void KavoListContentReader::fetchGIF(const QUrl& url, QObject* context,
                                     std::function<void(const QByteArray&)> done,
                                     int timeoutMilliseconds)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        done(QByteArray());
        return;
    }
    Platform::HttpRequest request;
    request.url = url;
    request.maximumBytes = gifByteLimit;
    request.timeoutMilliseconds = timeoutMilliseconds;
    // A picture link the user pasted carries no key, so plain http to any host is fine; a
    // redirect still never leaves https.
    request.allowsPlainHttp = true;
    request.maximumRedirects = maximumRedirects;
    Platform::http().get(request, context,
                         [done = std::move(done)](const Platform::HttpResponse& r) {
                             done(r.ok() && isGIFBytes(r.body) ? r.body : QByteArray());
                         });
}

void KavoListContentReader::receivePromise(QObject* context,
                                           std::function<void(std::optional<ClipPayload>)> done)
{
    QPointer<QObject> guard(context);
    const auto finish = [guard, done](std::optional<ClipPayload> payload) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, payload] {
                if (guard)
                    done(payload);
            },
            Qt::QueuedConnection);
    };
    const QString folder = QDir::tempPath() + QStringLiteral("/KavoListDrop-") +
                           QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Another program's file lands here on the user's behalf: nobody else reads it.
    if (!Platform::installed().filePromises || !QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner)) {
        finish(std::nullopt);
        return;
    }
    Platform::FilePromises::Limits limits;
    limits.maximumBytes = gifByteLimit;
    const auto outcome =
        Platform::filePromises().receiveBeforeDropIsAnswered(folder, limits).outcome;
    if (outcome != Platform::FilePromises::Received::Outcome::saved) {
        QDir(folder).removeRecursively();
        finish(std::nullopt);
        return;
    }
    static auto* pool = new Platform::WorkerPool({1, 2, std::chrono::milliseconds(30000)});
    pool->start([folder, finish] {
        std::optional<ClipPayload> payload;
        // The source may save under a name of its own choosing: the folder is the drop's alone.
        const QStringList names =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
        if (!names.isEmpty()) {
            FileKit::ReadOptions options;
            options.maximumSize = gifByteLimit;
            options.refuseEmpty = true;
            const FileKit::ReadResult file =
                FileKit::read(QDir(folder).filePath(names.first()), options);
            QByteArray bytes = file.bytes;
            QBuffer buffer(&bytes);
            if (file.isLoaded() && buffer.open(QIODevice::ReadOnly) &&
                !QImageReader::imageFormat(&buffer).isEmpty())
                payload = isGIFBytes(file.bytes) ? ClipPayload::gif(file.bytes)
                                                 : ClipPayload::image(file.bytes);
        }
        QDir(folder).removeRecursively();
        finish(payload);
    });
}
