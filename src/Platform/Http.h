#pragma once

// One GET over HTTP, for the features that read small documents from a web service (exchange
// rates, the update feed, forecasts). The rules are the same for every caller:
//
// - https only, or plain http to a loopback host (the tests' local servers); a redirect must
//   keep to the same rule;
// - a time-out for the whole request (30 s unless the caller asks for less);
// - the body is capped while it arrives and the transfer is stopped past the cap;
// - no cookies are sent or kept, nothing is cached;
// - a failure is a kind, never the network library's text (it would hold the URL, and a URL
//   may hold a key).
//
// Owned by the Platform registry; main thread only. The completion runs on the main thread,
// once, unless the context object is destroyed first.

#include <QByteArray>
#include <QObject>
#include <QUrl>

#include <functional>

namespace Platform {

struct HttpRequest {
    QUrl url;
    qint64 maximumBytes = 1'000'000;
    int timeoutMilliseconds = 30'000;
    QByteArray userAgent;
};

enum class HttpError {
    none,
    insecureUrl, // not https, nor http to loopback (also for a redirect there)
    transport,   // the host could not be reached or the connection broke
    timedOut,
    tooLarge, // the body grew past the cap
    status,   // the server answered outside 200…299 (the body is kept)
};

struct HttpResponse {
    HttpError error = HttpError::none;
    int status = 0;
    QByteArray body;
    bool ok() const { return error == HttpError::none; }
};

class Http {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    virtual ~Http() = default;
    // Starts the GET; `done` is called with the outcome, on the main thread.
    virtual void get(const HttpRequest& request, QObject* context, Completion done) = 0;

    // https, or http to localhost / a loopback address, with a host.
    static bool isAllowed(const QUrl& url);
    // Our own words for a failure, fit to show: "the request timed out".
    static QString describe(const HttpResponse& response);
};

} // namespace Platform
