#include "KavoList/KavoListContentReader.h"
#include "KavoListKit/KavoListGifLink.h"
#include "Platform/InProcessPasteboard.h"
#include "Support/LoopbackServer.h"
#include "Support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A loopback HTTP server answering each path with raw bytes written as they are: a fixed
// response, a chunked body, or nothing at all (a stall).
class RawServer final : public QObject {
public:
    RawServer()
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    ++requests;
                    const QByteArray request = socket->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    const auto found = answers_.constFind(path);
                    if (found == answers_.constEnd())
                        return; // a stall
                    socket->write(*found);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    void answer(const QByteArray& path, QByteArray response) { answers_.insert(path, response); }
    int requests = 0;
    QUrl url(const QByteArray& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                        .arg(server_.serverPort())
                        .arg(QString::fromLatin1(path)));
    }

private:
    QTcpServer server_;
    QHash<QByteArray, QByteArray> answers_;
};

QByteArray response(int status, const QByteArray& body, const QByteArray& extra = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

QByteArray chunked(const QByteArray& body)
{
    QByteArray out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
    for (qsizetype at = 0; at < body.size(); at += 1 << 20) {
        const QByteArray piece = body.mid(at, 1 << 20);
        out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// A throw-away key and certificate for 127.0.0.1, made by openssl for this test only.
struct TlsIdentity {
    QSslKey key;
    QSslCertificate certificate;

    static std::optional<TlsIdentity> make(const QString& folder)
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            return std::nullopt;
        const QString keyPath = folder + QStringLiteral("/key.pem");
        const QString certPath = folder + QStringLiteral("/cert.pem");
        QProcess make;
        make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", keyPath,
                             "-out", certPath, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                             "subjectAltName=IP:127.0.0.1"});
        if (!make.waitForFinished(30000) || make.exitCode() != 0)
            return std::nullopt;
        QFile keyFile(keyPath);
        QFile certFile(certPath);
        if (!keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
            return std::nullopt;
        TlsIdentity identity{QSslKey(keyFile.readAll(), QSsl::Rsa),
                             QSslCertificate(certFile.readAll())};
        if (identity.key.isNull() || identity.certificate.isNull())
            return std::nullopt;
        return identity;
    }
};

// RawServer's answers over TLS.
class TlsServer final : public QTcpServer {
public:
    explicit TlsServer(TlsIdentity identity) : identity_(std::move(identity))
    {
        listen(QHostAddress::LocalHost);
    }
    void answer(const QByteArray& path, QByteArray response) { answers_.insert(path, response); }
    QUrl url(const QByteArray& path) const
    {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2")
                        .arg(serverPort())
                        .arg(QString::fromLatin1(path)));
    }
    int requests = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            socket->deleteLater();
            return;
        }
        socket->setLocalCertificate(identity_.certificate);
        socket->setPrivateKey(identity_.key);
        connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
            ++requests;
            const QByteArray path = socket->readAll().split(' ').value(1);
            if (const auto found = answers_.constFind(path); found != answers_.constEnd())
                socket->write(*found);
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    TlsIdentity identity_;
    QHash<QByteArray, QByteArray> answers_;
};

// Trusts one more certificate for as long as it lives.
class TrustedForTest {
public:
    explicit TrustedForTest(const QSslCertificate& certificate)
        : saved_(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = saved_;
        trusting.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedForTest() { QSslConfiguration::setDefaultConfiguration(saved_); }

private:
    QSslConfiguration saved_;
};

std::optional<QByteArray> fetchNow(const QUrl& url)
{
    LoopbackServer::useRealHttp();
    QObject context;
    std::optional<QByteArray> result;
    KavoListContentReader::fetchGIF(
        url, &context, [&](const QByteArray& bytes) { result = bytes; }, 15000);
    if (!waitFor([&] { return result.has_value(); }, 30000))
        return std::nullopt;
    return result;
}

} // namespace

TEST(KavoListGifLink, FindsOnlyHttpLinksToGifsAndTheOneImageOfHtml)
{
    const struct {
        const char* what;
        QList<QUrl> urls;
        std::optional<QString> html;
        std::optional<QUrl> expected;
    } cases[] = {
        {"https gif",
         {QUrl("https://e.example/a/Cat.GIF")},
         {},
         QUrl("https://e.example/a/Cat.GIF")},
        {"a web page", {QUrl("https://e.example/page.html")}, {}, std::nullopt},
        {"another scheme",
         {QUrl("ftp://e.example/cat.gif"), QUrl("file:///tmp/cat.gif")},
         {},
         std::nullopt},
        {"no scheme", {QUrl("cat.gif")}, {}, std::nullopt},
        {"one image tag",
         {},
         QString("<p><img alt=x src = 'https://e.example/x.gif'></p>"),
         QUrl("https://e.example/x.gif")},
        {"two image tags",
         {},
         QString("<img src=\"https://e.example/x.gif\"><img src=\"y\">"),
         std::nullopt},
        {"addresses before html",
         {QUrl("http://e.example/first.gif")},
         QString("<img src=\"https://e.example/second.gif\">"),
         QUrl("http://e.example/first.gif")},
        {"no quote after src", {}, QString("<img src=https://e.example/x.gif>"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KavoListGifLink::find(c.urls, c.html), c.expected);
    }
    Platform::InProcessPasteboardBoard board(QStringLiteral("scratch"));
    board.setData("<b>hi</b><img src=\"https://e.example/x.gif\">",
                  Platform::PasteboardTypes::html);
    EXPECT_EQ(KavoListContentReader::gifLink(board), QUrl("https://e.example/x.gif"));
    EXPECT_FALSE(KavoListContentReader::hasImagePromise(board));
}

TEST(KavoListContentReader, TakesOnlyWholeGifsWithinTheLimit)
{
    const QByteArray gif = QByteArray("GIF89a") + QByteArray(100, '\1');
    const QByteArray atLimit =
        QByteArray("GIF89a") + QByteArray(KavoListContentReader::gifByteLimit - 6, '\0');
    RawServer server;
    server.answer("/cat.gif", response(200, gif));
    server.answer("/png.gif", response(200, QByteArray("\x89PNG\r\n\x1a\n....", 12)));
    server.answer("/missing.gif", response(404, gif));
    server.answer("/cached.gif", response(304, QByteArray()));
    server.answer("/limit.gif", response(200, atLimit));
    server.answer("/over.gif", response(200, atLimit + "x"));
    server.answer("/chunked-limit.gif", chunked(atLimit));
    server.answer("/chunked-over.gif", chunked(atLimit + "x"));
    server.answer("/moved.gif",
                  response(302, {}, "Location: " + server.url("/cat.gif").toEncoded() + "\r\n"));
    server.answer("/loop.gif",
                  response(302, {}, "Location: " + server.url("/loop.gif").toEncoded() + "\r\n"));
    LoopbackServer::useRealHttp();

    const struct {
        QByteArray path;
        std::optional<qsizetype> size;
    } cases[] = {
        {"/cat.gif", gif.size()},
        {"/png.gif", std::nullopt},
        {"/missing.gif", std::nullopt},
        {"/cached.gif", std::nullopt},
        {"/limit.gif", atLimit.size()},
        {"/over.gif", std::nullopt},
        {"/chunked-limit.gif", atLimit.size()},
        {"/chunked-over.gif", std::nullopt},
        {"/moved.gif", gif.size()},
        {"/loop.gif", std::nullopt},
        {"/stall.gif", std::nullopt},
    };
    QObject context;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        bool called = false;
        qsizetype size = -1;
        KavoListContentReader::fetchGIF(
            server.url(c.path), &context,
            [&](const QByteArray& bytes) {
                called = true;
                size = bytes.size();
            },
            // Only the stalled answer should meet the timeout: 50 MB from the in-test
            // server takes tens of seconds in the sanitizer build on a loaded machine.
            c.path == "/stall.gif" ? 500 : 180000);
        ASSERT_TRUE(waitFor([&] { return called; }, 200000));
        EXPECT_EQ(size, c.size.value_or(0));
    }
}

TEST(KavoListContentReader, NeverFollowsARedirectFromHttpsToHttp)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QTemporaryDir folder;
    const auto identity = TlsIdentity::make(folder.path());
    ASSERT_TRUE(identity) << "openssl could not make the test certificate";
    const TrustedForTest trusted(identity->certificate);

    const QByteArray gif = QByteArray("GIF89a") + QByteArray(64, '\1');
    RawServer plain;
    plain.answer("/cat.gif", response(200, gif));
    TlsServer secure(*identity);
    secure.answer("/cat.gif", response(200, gif));
    secure.answer("/to-https.gif",
                  response(302, {}, "Location: " + secure.url("/cat.gif").toEncoded() + "\r\n"));
    secure.answer("/to-http.gif",
                  response(302, {}, "Location: " + plain.url("/cat.gif").toEncoded() + "\r\n"));

    EXPECT_EQ(fetchNow(secure.url("/cat.gif")), gif) << "the server is trusted";
    EXPECT_EQ(fetchNow(secure.url("/to-https.gif")), gif) << "an https redirect is followed";
    const int before = secure.requests;
    EXPECT_EQ(fetchNow(secure.url("/to-http.gif")), QByteArray());
    EXPECT_EQ(secure.requests, before + 1);
    EXPECT_EQ(plain.requests, 0) << "the http address is never asked";
}
