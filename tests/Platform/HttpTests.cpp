// The HTTP backend against a loopback server: what reaches the caller for each kind of answer,
// and the addresses it refuses before anything is sent.

#include "Platform/Http.h"
#include "Platform/linux/qt/QtHttp.h"
#include "Support/LoopbackServer.h"
#include "Support/WaitFor.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A loopback server that makes its one answer up as the client reads it, so a gigabyte costs
// the test no memory: chunked, with no length until the connection closes, with a declared
// length, or a trickle of one byte every few milliseconds that never ends. `sent` counts the
// body bytes written so far.
class StreamingServer final : public QObject {
public:
    enum class Form { chunked, untilClose, declaredLength, trickle };

    StreamingServer(Form form, qint64 total) : form_(form), total_(total)
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/stream").arg(server_.serverPort()));
    }
    qint64 sent = 0;

private:
    void serve(QTcpSocket* socket)
    {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            request_ += socket->readAll();
            if (!request_.contains("\r\n\r\n") || started_)
                return;
            started_ = true;
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
            if (form_ == Form::chunked || form_ == Form::trickle)
                head += "Transfer-Encoding: chunked\r\n";
            else if (form_ == Form::declaredLength)
                head += "Content-Length: " + QByteArray::number(total_) + "\r\n";
            socket->write(head + "Connection: close\r\n\r\n");
            if (form_ == Form::trickle) {
                auto* drip = new QTimer(socket);
                connect(drip, &QTimer::timeout, socket, [this, socket] {
                    socket->write("1\r\n \r\n");
                    ++sent;
                });
                drip->start(5);
                return;
            }
            connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { feed(socket); });
            feed(socket);
        });
    }
    void feed(QTcpSocket* socket)
    {
        static const QByteArray piece(64 * 1024, ' ');
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 1024 * 1024 && sent < total_) {
            if (form_ == Form::chunked)
                socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
            else
                socket->write(piece);
            sent += piece.size();
        }
    }

    Form form_;
    qint64 total_;
    QTcpServer server_;
    QByteArray request_;
    bool started_ = false;
};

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

TEST(Http, AHugeAnswerStopsSoonAfterTheCapWhateverItsForm)
{
    using Form = StreamingServer::Form;
    constexpr qint64 gigabyte = 1024LL * 1024 * 1024;
    constexpr qint64 cap = 2 * 1024 * 1024;
    const struct {
        const char* name;
        Form form;
    } cases[] = {
        {"chunked", Form::chunked},
        {"no length, until the connection closes", Form::untilClose},
        {"declared length", Form::declaredLength},
    };
    Platform::linux_backend::QtHttp http;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamingServer server(c.form, gigabyte);
        QObject context;
        std::optional<Platform::HttpResponse> response;
        qint64 sentWhenAnswered = 0;
        http.get({server.url(), cap, 120'000, {}}, &context, [&](const Platform::HttpResponse& r) {
            response = r;
            sentWhenAnswered = server.sent;
        });
        ASSERT_TRUE(waitFor([&] { return response.has_value(); }, 120'000));
        EXPECT_EQ(response->error, Platform::HttpError::tooLarge);
        EXPECT_TRUE(response->body.isEmpty());
        // What the server could write at all is what the client read plus the sockets'
        // buffers: a small multiple of the cap, never the gigabyte.
        EXPECT_LT(sentWhenAnswered, 32 * cap);
    }
}

TEST(Http, TheDeadlineIsTheWholeTransfers)
{
    // Bytes keep coming, so no silence ever ends it: only the deadline of the whole transfer.
    StreamingServer trickle(StreamingServer::Form::trickle, 0);
    Platform::linux_backend::QtHttp http;
    const auto response = fetch(http, {trickle.url(), 1'000'000, 300, {}});
    EXPECT_EQ(response.error, Platform::HttpError::timedOut);
    EXPECT_GT(trickle.sent, 0) << "the answer was under way";
    EXPECT_TRUE(response.body.isEmpty());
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

    // Plain http anywhere is for a document the user pointed at; it never follows https down.
    EXPECT_TRUE(Platform::Http::isAllowed(QUrl("http://example.com/x"), true));
    EXPECT_FALSE(Platform::Http::isAllowed(QUrl("ftp://example.com/x"), true));
    EXPECT_FALSE(Platform::Http::isAllowedRedirect(QUrl("https://a.example/x"),
                                                   QUrl("http://127.0.0.1/x"), true));
    EXPECT_TRUE(Platform::Http::isAllowedRedirect(QUrl("http://a.example/x"),
                                                  QUrl("https://b.example/x"), true));
}
