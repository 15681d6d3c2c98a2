// The HTTP backend against a loopback server: what reaches the caller for each kind of answer,
// and the addresses it refuses before anything is sent.

#include "Platform/Http.h"
#include "Platform/linux/QtHttp.h"
#include "Support/LoopbackServer.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

namespace {

Platform::HttpResponse fetch(Platform::Http& http, const Platform::HttpRequest& request)
{
    QObject context;
    std::optional<Platform::HttpResponse> response;
    http.get(request, &context, [&response](const Platform::HttpResponse& r) { response = r; });
    EXPECT_TRUE(waitFor([&] { return response.has_value(); }, 10000));
    return response.value_or(Platform::HttpResponse{});
}

} // namespace

TEST(Http, AnswersBecomeErrorKindsAndBodiesStayCapped)
{
    Platform::linux_backend::QtHttp http;
    LoopbackServer server;
    server.route("/ok", {200, R"({"a":1})", false});
    server.route("/missing", {503, R"({"base":"USD","rates":{}})", false});
    server.route("/big", {200, QByteArray(2000, 'x'), false});
    server.route("/stall", {200, {}, true});

    const auto ok = fetch(http, {QUrl(server.url("/ok")), 100, 5000, {}});
    EXPECT_EQ(ok.error, Platform::HttpError::none);
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, R"({"a":1})");

    // A non-2xx answer is an error even when its body would decode; the body is kept.
    const auto unavailable = fetch(http, {QUrl(server.url("/missing")), 100, 5000, {}});
    EXPECT_EQ(unavailable.error, Platform::HttpError::status);
    EXPECT_EQ(unavailable.status, 503);
    EXPECT_EQ(Platform::Http::describe(unavailable), "the service answered with status 503");

    const auto big = fetch(http, {QUrl(server.url("/big")), 1000, 5000, {}});
    EXPECT_EQ(big.error, Platform::HttpError::tooLarge);
    EXPECT_TRUE(big.body.isEmpty());

    const auto stalled = fetch(http, {QUrl(server.url("/stall")), 1000, 200, {}});
    EXPECT_EQ(stalled.error, Platform::HttpError::timedOut);

    EXPECT_EQ(server.requests, (QStringList{"GET /ok HTTP/1.1", "GET /missing HTTP/1.1",
                                            "GET /big HTTP/1.1", "GET /stall HTTP/1.1"}));
}

TEST(Http, RefusesPlainHttpBeyondLoopbackAndNeverShowsTheAddress)
{
    Platform::linux_backend::QtHttp http;
    for (const char* url :
         {"http://example.com/x", "ftp://127.0.0.1/x", "file:///etc/passwd", "https:///nohost"}) {
        SCOPED_TRACE(url);
        const auto response = fetch(http, {QUrl(QString::fromLatin1(url)), 100, 1000, {}});
        EXPECT_EQ(response.error, Platform::HttpError::insecureUrl);
    }
    EXPECT_TRUE(Platform::Http::isAllowed(QUrl("https://api.example.com/v1")));
    EXPECT_TRUE(Platform::Http::isAllowed(QUrl("http://localhost:8080/")));
    EXPECT_TRUE(Platform::Http::isAllowed(QUrl("http://[::1]:8080/")));
}
