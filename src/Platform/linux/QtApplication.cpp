#include "Platform/linux/QtApplication.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {
const QByteArray reopenMessage = QByteArrayLiteral("reopen\n");

// The write end of the pipe a termination signal is reported through: a signal handler may
// only write a byte; the event loop reads it and quits in the ordinary way.
int signalPipeWriteEnd = -1;

void noteTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipeWriteEnd, &byte, 1);
    errno = saved;
}

QString runtimeFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (fromEnvironment.startsWith(u'/') && QFileInfo(fromEnvironment).isDir())
        return QDir::cleanPath(fromEnvironment);
    // Without one, Qt's own per-user fallback (made private to the user).
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}
} // namespace

QtApplication::QtApplication(const QString& bundleIdentifier) : identifier_(bundleIdentifier) {}

QtApplication::~QtApplication() = default;

namespace {
QString socketNameFor(const QString& identifier)
{
    const QByteArray key = identifier.toUtf8() + '\0' + QByteArray::number(::getuid());
    const auto hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return runtimeFolder() + QStringLiteral("/tolvane-") + QString::fromLatin1(hash) +
           QStringLiteral(".socket");
}
} // namespace

QString QtApplication::socketName() const
{
    return socketNameFor(identifier_);
}

bool QtApplication::isInstanceRunning(const QString& bundleIdentifier) const
{
    QLocalSocket probe;
    probe.connectToServer(socketNameFor(bundleIdentifier));
    const bool answered = probe.waitForConnected(200);
    probe.abort();
    return answered;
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
        // A socket left by a crashed instance: nobody answers it, so it can go. One that
        // answers belongs to a running instance and stays.
        QLocalSocket probe;
        probe.connectToServer(socketName());
        if (probe.waitForConnected(500)) {
            probe.disconnectFromServer();
            server_.reset();
            return false;
        }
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

void QtApplication::quitOnTerminationSignals()
{
    if (quitsOnSignals_ || !QCoreApplication::instance())
        return;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    signalPipeWriteEnd = ends[1];
    auto* notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, fd = ends[0]] {
        char bytes[16];
        [[maybe_unused]] const auto drained = ::read(fd, bytes, sizeof bytes);
        quit();
    });
    struct sigaction action {};
    action.sa_handler = noteTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    quitsOnSignals_ = true;
}

} // namespace Platform::linux_backend
