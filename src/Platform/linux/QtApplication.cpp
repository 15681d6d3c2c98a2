#include "Platform/linux/QtApplication.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QWidget>

#include <unistd.h>

namespace Platform::linux_backend {

namespace {
const QByteArray reopenMessage = QByteArrayLiteral("reopen\n");
}

QtApplication::QtApplication(const QString& bundleIdentifier) : identifier_(bundleIdentifier) {}

QtApplication::~QtApplication() = default;

QString QtApplication::socketName() const
{
    // One socket per user, identity and temp folder, so isolated runs never meet real ones.
    const QByteArray key = identifier_.toUtf8() + '\0' + QByteArray::number(::getuid()) + '\0' +
                           QDir::tempPath().toUtf8();
    const auto hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("tolvane-") + QString::fromLatin1(hash);
}

void QtApplication::setActivationPolicy(ActivationPolicy policy)
{
    policy_ = policy;
    if (!quitHooked_ && QCoreApplication::instance()) {
        quitHooked_ = true;
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &Application::aboutToQuit);
    }
}

void QtApplication::activate()
{
    ++activations_;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !(window->windowFlags() & Qt::WindowDoesNotAcceptFocus)) {
            window->raise();
            window->activateWindow();
        }
    }
}

bool QtApplication::handOffToRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(500))
        return false;
    socket.write(reopenMessage);
    socket.waitForBytesWritten(500);
    // Wait for the running instance to take it, so the reopen is done when we exit 0.
    socket.waitForReadyRead(1500);
    socket.disconnectFromServer();
    return true;
}

bool QtApplication::listenForReopen()
{
    if (server_)
        return true;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketName())) {
        // A socket left by a crashed instance: nobody answers it, so it can go.
        QLocalServer::removeServer(socketName());
        if (!server_->listen(socketName())) {
            server_.reset();
            return false;
        }
    }
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                const QByteArray line = client->readLine(64);
                if (line == reopenMessage) {
                    emit reopenRequested();
                    client->write("ok\n");
                    client->flush();
                }
                client->disconnectFromServer();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    return true;
}

void QtApplication::quit()
{
    QCoreApplication::quit();
}

} // namespace Platform::linux_backend
