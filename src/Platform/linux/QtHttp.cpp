#include "Platform/linux/QtHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace Platform::linux_backend {

namespace {

void deliver(QObject* context, Http::Completion done, HttpResponse response)
{
    // Always a later turn of the event loop, as a network answer would be.
    QTimer::singleShot(
        0, context, [done = std::move(done), response = std::move(response)] { done(response); });
}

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
    }
    return manager_;
}

void QtHttp::get(const HttpRequest& request, QObject* context, Completion done)
{
    if (!isAllowed(request.url)) {
        deliver(context, std::move(done), HttpResponse{HttpError::insecureUrl, 0, {}});
        return;
    }
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::UserVerifiedRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute,
                                QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute,
                                QNetworkRequest::Manual);
    if (!request.userAgent.isEmpty())
        networkRequest.setRawHeader("User-Agent", request.userAgent);

    QNetworkReply* reply = manager()->get(networkRequest);
    struct Outcome {
        HttpError forced = HttpError::none;
    };
    auto outcome = std::make_shared<Outcome>();
    const qint64 cap = request.maximumBytes;

    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, outcome] {
        outcome->forced = HttpError::timedOut;
        reply->abort();
    });
    deadline->start(request.timeoutMilliseconds);

    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, outcome](const QUrl& url) {
        if (isAllowed(url)) {
            emit reply->redirectAllowed();
        } else {
            outcome->forced = HttpError::insecureUrl;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, outcome, cap](qint64 received, qint64 total) {
                         if (received > cap || total > cap) {
                             outcome->forced = HttpError::tooLarge;
                             reply->abort();
                         }
                     });
    QPointer<QObject> guard(context);
    QObject::connect(reply, &QNetworkReply::finished, context,
                     [reply, outcome, cap, guard, done = std::move(done)] {
                         reply->deleteLater();
                         HttpResponse response;
                         response.status =
                             reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                         if (outcome->forced != HttpError::none) {
                             response.error = outcome->forced;
                         } else if (reply->error() == QNetworkReply::OperationCanceledError ||
                                    reply->error() == QNetworkReply::TimeoutError) {
                             response.error = HttpError::timedOut;
                         } else {
                             response.body = reply->read(cap + 1);
                             if (response.body.size() > cap) {
                                 response.body.clear();
                                 response.error = HttpError::tooLarge;
                             } else if (response.status != 0 &&
                                        (response.status < 200 || response.status > 299)) {
                                 response.error = HttpError::status;
                             } else if (reply->error() != QNetworkReply::NoError) {
                                 response.error = HttpError::transport;
                                 response.body.clear();
                             }
                         }
                         if (guard)
                             done(response);
                     });
}

} // namespace Platform::linux_backend
