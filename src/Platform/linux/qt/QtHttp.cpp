#include "Platform/linux/qt/QtHttp.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace Platform::linux_backend {

namespace {

// How far the network thread may read ahead of us. Without a window it reads as fast as the
// socket delivers and queues every piece for the main thread, so a busy main thread meets a
// huge answer with all of it in memory before the first piece is looked at.
constexpr qint64 readAheadBytes = 256 * 1024;

// How long a connection is kept for the next request once its transfer is done. The app's
// requests come in bursts (a refresh's one or two) an hour or more apart, so a connection kept
// for the library's two minutes serves nothing and only wakes the network thread once more
// to close it, long after the burst, while the app otherwise rests.
constexpr int keptConnectionSeconds = 5;

void deliver(QObject* context, Http::Completion done, HttpResponse response)
{
    // Always a later turn of the event loop, as a network answer would be.
    QTimer::singleShot(
        0, context, [done = std::move(done), response = std::move(response)] { done(response); });
}

// One transfer's state, shared by the reply's handlers.
struct Transfer {
    QDeadlineTimer deadline;
    qint64 cap = 0;
    QUrl current;
    QByteArray body;
    HttpError forced = HttpError::none;

    void stop(QNetworkReply* reply, HttpError why)
    {
        if (forced != HttpError::none)
            return;
        forced = why;
        body.clear();
        body.squeeze();
        reply->abort();
    }
    // Past the deadline the transfer ends, however busy the main thread was meanwhile.
    bool overdue(QNetworkReply* reply)
    {
        if (!deadline.hasExpired())
            return false;
        stop(reply, HttpError::timedOut);
        return true;
    }
};

} // namespace

QtHttp::QtHttp() = default;

QtHttp::~QtHttp()
{
    delete manager_;
}

QNetworkAccessManager* QtHttp::manager()
{
    if (!manager_) {
        manager_ = new QNetworkAccessManager;
        manager_->setCache(nullptr);
        manager_->setCookieJar(nullptr);
    }
    return manager_;
}

void QtHttp::get(const HttpRequest& request, QObject* context, Completion done)
{
    const bool plainHttp = request.allowsPlainHttp;
    if (!isAllowed(request.url, plainHttp)) {
        deliver(context, std::move(done), HttpResponse{HttpError::insecureUrl, 0, {}});
        return;
    }
    const int timeout = std::max(1, request.timeoutMilliseconds);
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::UserVerifiedRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(std::max(0, request.maximumRedirects));
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute,
                                QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute,
                                QNetworkRequest::Manual);
    // Credentials are never given: a server that asks gets nothing.
    networkRequest.setAttribute(QNetworkRequest::AuthenticationReuseAttribute,
                                QNetworkRequest::Manual);
    // The network library's own guard: a transfer silent for the whole allowance ends there
    // even before our deadline is looked at again.
    networkRequest.setTransferTimeout(timeout);
    networkRequest.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute,
                                keptConnectionSeconds);
    if (!request.userAgent.isEmpty())
        networkRequest.setRawHeader("User-Agent", request.userAgent);

    auto transfer = std::make_shared<Transfer>();
    transfer->deadline = QDeadlineTimer(timeout, Qt::PreciseTimer);
    transfer->cap = std::max<qint64>(0, request.maximumBytes);
    transfer->current = request.url;

    QNetworkReply* reply = manager()->get(networkRequest);
    reply->setReadBufferSize(std::min(readAheadBytes, transfer->cap + 1));

    // Wakes us when the deadline passes with nothing arriving; the deadline itself is the
    // monotonic one above, which every later event checks too.
    auto* alarm = new QTimer(reply);
    alarm->setSingleShot(true);
    alarm->setTimerType(Qt::PreciseTimer);
    QObject::connect(alarm, &QTimer::timeout, reply, [reply, transfer, alarm] {
        if (!transfer->overdue(reply))
            alarm->start(std::max<qint64>(1, transfer->deadline.remainingTime()));
    });
    alarm->start(timeout);

    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [reply, transfer, plainHttp](const QUrl& url) {
                         if (transfer->overdue(reply))
                             return;
                         const QUrl target = transfer->current.resolved(url);
                         if (!isAllowedRedirect(transfer->current, target, plainHttp)) {
                             transfer->stop(reply, HttpError::insecureUrl);
                             return;
                         }
                         transfer->current = target;
                         emit reply->redirectAllowed();
                     });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > transfer->cap)
            transfer->stop(reply, HttpError::tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer] {
        if (transfer->forced != HttpError::none || transfer->overdue(reply))
            return;
        // Never more than one byte past the cap is taken in: that byte is the proof.
        while (reply->bytesAvailable() > 0) {
            const qint64 room = transfer->cap + 1 - transfer->body.size();
            transfer->body += reply->read(std::max<qint64>(1, room));
            if (transfer->body.size() > transfer->cap) {
                transfer->stop(reply, HttpError::tooLarge);
                return;
            }
        }
    });
    // Nobody waits for the answer of a gone context: the transfer ends with it.
    QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->abort(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    QPointer<QObject> guard(context);
    QObject::connect(
        reply, &QNetworkReply::finished, context, [reply, transfer, guard, done = std::move(done)] {
            HttpResponse response;
            response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (transfer->forced == HttpError::none && reply->error() == QNetworkReply::NoError) {
                const qint64 room = transfer->cap + 1 - transfer->body.size();
                if (room > 0)
                    transfer->body += reply->read(room);
                if (transfer->body.size() > transfer->cap)
                    transfer->stop(reply, HttpError::tooLarge);
            }
            if (transfer->forced != HttpError::none) {
                response.error = transfer->forced;
            } else if (reply->error() == QNetworkReply::OperationCanceledError ||
                       reply->error() == QNetworkReply::TimeoutError) {
                response.error = HttpError::timedOut;
            } else if (response.status != 0 && (response.status < 200 || response.status > 299)) {
                response.error = HttpError::status;
                response.body = std::move(transfer->body);
            } else if (reply->error() != QNetworkReply::NoError) {
                response.error = HttpError::transport;
            } else {
                response.body = std::move(transfer->body);
            }
            if (guard)
                done(response);
        });
}

} // namespace Platform::linux_backend
