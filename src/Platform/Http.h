#pragma once

// One GET over HTTP, for the features that read small documents from a web service (exchange
// rates, the update feed, forecasts). The rules are the same for every caller:
//
// - https only, or plain http to a loopback host (the tests' local servers); a redirect must
//   keep to the same rule and never goes from https to http; at most `maximumRedirects`;
// - a time-out for the whole transfer (30 s unless the caller asks for less), measured on a
//   monotonic clock from the moment of the request, so a main thread that was busy meanwhile
//   cannot stretch it;
// - the body is capped while it arrives, whatever its form (declared length, chunked, neither):
//   the network thread buffers at most a small window ahead of the reader, and the transfer is
//   stopped as soon as what arrived passes the cap, so memory stays bounded by the cap;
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
    // Plain http to any host, for a document the user pointed at that carries no key (a pasted
    // picture link). Never from https to http all the same.
    bool allowsPlainHttp = false;
    int maximumRedirects = 5;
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

    // https, or http to localhost / a loopback address (any host with `plainHttpAnywhere`),
    // with a host.
    static bool isAllowed(const QUrl& url, bool plainHttpAnywhere = false);
    // localhost or a loopback address.
    static bool isLoopback(const QUrl& url);
    // A redirect from `from` to `to` that `isAllowed` and that does not leave https.
    static bool isAllowedRedirect(const QUrl& from, const QUrl& to, bool plainHttpAnywhere = false);
    // Our own words for a failure, fit to show: "the request timed out".
    static QString describe(const HttpResponse& response);
};

} // namespace Platform
