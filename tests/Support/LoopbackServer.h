#pragma once

// A plain-HTTP server on the loopback interface for tests that fetch: it answers each path
// with a fixed response (404 for an unknown path), can hold a path's reply back forever (a
// stalled service), and keeps the request line of every request it saw. `useRealHttp` puts
// the real HTTP backend into a simulated platform, so the request truly crosses a socket.

#include "Platform/Platform.h"
#include "Platform/linux/qt/QtHttp.h"

#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

class LoopbackServer final : public QObject {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool stall = false; // accept the request, never answer
    };

    LoopbackServer() { start(); }
    // Every path answers this.
    explicit LoopbackServer(QByteArray body, int status = 200)
        : fallback_(Reply{status, std::move(body), false})
    {
        start();
    }

    void route(const QString& path, Reply reply) { routes_.insert(path, std::move(reply)); }
    QString url(const QString& path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    QString origin() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
    }
    QStringList requests;

    static void useRealHttp()
    {
        Platform::Services services;
        services.http = std::make_shared<Platform::linux_backend::QtHttp>();
        Platform::install(std::move(services));
    }

private:
    void start()
    {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (auto* socket = server_.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QString line = QString::fromLatin1(buffer->left(buffer->indexOf("\r\n")));
                    buffer->clear();
                    requests << line;
                    const QString path = line.section(QLatin1Char(' '), 1, 1);
                    Reply reply = fallback_.value_or(Reply{404, "{}", false});
                    if (const auto it = routes_.constFind(path); it != routes_.constEnd())
                        reply = *it;
                    if (reply.stall)
                        return;
                    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) +
                                  " X\r\nContent-Type: application/json\r\nContent-Length: " +
                                  QByteArray::number(reply.body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + reply.body);
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QTcpServer server_;
    QHash<QString, Reply> routes_;
    std::optional<Reply> fallback_;
};
