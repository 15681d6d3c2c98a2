#include "KavoList/KavoListContentReader.h"

#include "Clipboard/ClipboardMonitor.h"
#include "KavoListKit/KavoListGifLink.h"
#include "Platform/RegularFile.h"

#include <QMimeDatabase>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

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
    // One manager per download: nothing it learns (cookies, cache, credentials) outlives it.
    auto* manager = new QNetworkAccessManager(context);
    manager->setCookieJar(nullptr);
    manager->setCache(nullptr);
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(maximumRedirects);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(timeoutMilliseconds);
    QNetworkReply* reply = manager->get(request);
    auto body = std::make_shared<QByteArray>();
    auto finished = std::make_shared<bool>(false);
    QPointer<QObject> alive(context);
    const auto finish = [manager, finished, alive, done](const QByteArray& result) {
        if (*finished)
            return;
        *finished = true;
        manager->deleteLater();
        if (alive)
            done(result);
    };
    // Credentials are never given: a server that asks gets nothing.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, manager, [reply, finish] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > gifByteLimit) {
            finish(QByteArray());
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, manager, [reply, body, finish] {
        *body += reply->readAll();
        if (body->size() > gifByteLimit) {
            finish(QByteArray());
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, body, finish] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            finish(QByteArray());
            return;
        }
        *body += reply->readAll();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299 || body->size() > gifByteLimit ||
            !(body->startsWith("GIF87a") || body->startsWith("GIF89a"))) {
            finish(QByteArray());
            return;
        }
        finish(*body);
    });
}
