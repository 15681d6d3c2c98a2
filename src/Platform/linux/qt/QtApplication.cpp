#include "Platform/linux/qt/QtApplication.h"
#include "Platform/XdgBaseFolders.h"

#include "Platform/Log.h"
#include "Platform/NestedWait.h"
#include "Platform/Platform.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {
const QByteArray reopenMessage = QByteArrayLiteral("reopen\n");
// Far above any launch's arguments; a longer line is no reopen.
constexpr qint64 maximumMessage = 64 * 1024;

// "reopen\n", or "reopen " and the launch's arguments as a JSON array of strings.
std::optional<QStringList> decodeReopen(const QByteArray& line)
{
    if (line == reopenMessage)
        return QStringList{};
    const QByteArray prefix = QByteArrayLiteral("reopen ");
    if (!line.startsWith(prefix) || !line.endsWith('\n'))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(line.mid(prefix.size()));
    if (!document.isArray())
        return std::nullopt;
    QStringList arguments;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString())
            return std::nullopt;
        arguments << value.toString();
    }
    return arguments;
}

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
    const auto fromEnvironment = XdgBaseFolders::ofProcess().runtimeDir();
    if (fromEnvironment && QFileInfo(*fromEnvironment).isDir())
        return *fromEnvironment;
    // Without one, Qt's own per-user fallback (made private to the user).
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}
} // namespace

QtApplication::QtApplication(const QString& bundleIdentifier, QStringList arguments)
    : identifier_(bundleIdentifier), arguments_(std::move(arguments))
{}

QtApplication::~QtApplication()
{
    endTurn();
    if (instanceLock_ >= 0)
        ::close(instanceLock_);
}

namespace {
QString runtimeBaseFor(const QString& identifier)
{
    const QByteArray key = identifier.toUtf8() + '\0' + QByteArray::number(::getuid());
    const auto hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return runtimeFolder() + QStringLiteral("/tolvane-") + QString::fromLatin1(hash);
}

// The longest path a local socket can have, with room for the closing zero.
constexpr qsizetype longestSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// A private folder of this user's in /tmp for the socket, when the runtime folder's path is too
// long for one: made here, or one already there that is a real folder of this user's that
// nobody else may enter. Empty when neither.
QString shortSocketFolder()
{
    const QString folder = QStringLiteral("/tmp/tolvane-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
        return {};
    return folder;
}

struct SocketPath {
    QString path;
    // Why the usual place was not used; empty when it was.
    QString why;
    // No place for it could be had: `path` is the usual one, which cannot listen.
    bool unusable = false;
};

SocketPath socketPathFor(const QString& identifier)
{
    const QString wanted = runtimeBaseFor(identifier) + QStringLiteral(".socket");
    const qsizetype length = QFile::encodeName(wanted).size();
    if (length <= longestSocketPath)
        return {wanted, {}};
    const QString tooLong =
        QStringLiteral("the runtime folder's path is too long for a socket (%1 bytes, at most %2)")
            .arg(length)
            .arg(longestSocketPath);
    const QString folder = shortSocketFolder();
    if (folder.isEmpty())
        return {wanted,
                tooLong + QStringLiteral(", and /tmp/tolvane-%1 is not a private folder of this "
                                         "user's")
                              .arg(::getuid()),
                true};
    return {folder + u'/' + QFileInfo(wanted).fileName(), tooLong, false};
}

QString socketNameFor(const QString& identifier)
{
    return socketPathFor(identifier).path;
}

// Opens (making it when needed) a lock file and takes its lock: waiting for it, or only when
// free. The descriptor holding the lock, else -1.
int takeLock(const QString& path, bool wait)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0)
        return -1;
    int result;
    do
        result = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool lockFileUsable(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
} // namespace

QString QtApplication::socketName() const
{
    return socketNameFor(identifier_);
}

QString QtApplication::lockName(const QString& kind) const
{
    return runtimeBaseFor(identifier_) + u'.' + kind + QStringLiteral(".lock");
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

bool QtApplication::sendReopen() const
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(500))
        return false;
    QByteArray message = reopenMessage;
    if (!arguments_.isEmpty()) {
        message.chop(1);
        message +=
            ' ' +
            QJsonDocument(QJsonArray::fromStringList(arguments_)).toJson(QJsonDocument::Compact) +
            '\n';
    }
    socket.write(message);
    socket.waitForBytesWritten(500);
    // Wait for the running instance to take it, so the reopen is done when we exit 0.
    socket.waitForReadyRead(1500);
    socket.disconnectFromServer();
    return true;
}

void QtApplication::endTurn()
{
    if (turnLock_ >= 0) {
        ::close(turnLock_);
        turnLock_ = -1;
    }
}

bool QtApplication::handOffToRunningInstance()
{
    if (instanceLock_ >= 0) {
        // Already the instance (its socket could not be made): nobody else can answer.
        return false;
    }
    const QString instancePath = lockName(QStringLiteral("instance"));
    if (!lockFileUsable(instancePath)) {
        // No runtime folder to lock in: the socket alone decides, as well as it can.
        return sendReopen();
    }
    // One launch at a time decides; the one deciding holds the turn until it listens, so a
    // launch that finds the instance lock taken finds the socket answering too.
    turnLock_ = takeLock(lockName(QStringLiteral("turn")), true);
    instanceLock_ = takeLock(instancePath, false);
    if (instanceLock_ >= 0)
        return false;
    if (sendReopen()) {
        endTurn();
        return true;
    }
    // The instance holds its lock but no longer answers: it is quitting. Take over once it is
    // gone.
    instanceLock_ = takeLock(instancePath, true);
    return false;
}

bool QtApplication::listenForReopen()
{
    if (server_)
        return true;
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Said once, at the one listen of the run: a later launch cannot find this one otherwise.
    if (const SocketPath where = socketPathFor(identifier_);
        !where.why.isEmpty() && installed().log) {
        log().warning(QStringLiteral("launch"),
                      where.unusable
                          ? QStringLiteral("cannot listen for later launches: %1").arg(where.why)
                          : QStringLiteral("%1: listening for later launches at %2")
                                .arg(where.why, where.path));
    }
    if (instanceLock_ >= 0) {
        // Holding the instance lock, a socket at the name can only be a crashed instance's.
        QLocalServer::removeServer(socketName());
    }
    if (!server_->listen(socketName())) {
        // Without the locks: a socket left by a crashed instance has nobody answering it, so it
        // can go. One that answers belongs to a running instance and stays.
        QLocalSocket probe;
        probe.connectToServer(socketName());
        if (probe.waitForConnected(500)) {
            probe.disconnectFromServer();
            server_.reset();
            endTurn();
            return false;
        }
        QLocalServer::removeServer(socketName());
        if (!server_->listen(socketName())) {
            if (installed().log)
                log().warning(QStringLiteral("launch"),
                              QStringLiteral("cannot listen for later launches at %1: %2")
                                  .arg(socketName(), server_->errorString()));
            server_.reset();
            endTurn();
            return false;
        }
    }
    endTurn();
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (!client->canReadLine() && client->bytesAvailable() < maximumMessage)
                    return;
                const QByteArray line = client->readLine(maximumMessage);
                if (const auto arguments = decodeReopen(line)) {
                    emit reopenRequested(*arguments);
                    client->write("ok\n");
                    client->flush();
                }
                client->disconnectFromServer();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    // A launch while this one quits finds no socket and waits for the instance lock instead of
    // talking to an instance that will never answer.
    if (QCoreApplication::instance()) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            if (server_)
                server_->close();
        });
    }
    return true;
}

void QtApplication::quit()
{
    // A drop handler waiting for its source (or any other wait of ours) ends first: the quit
    // runs once the toolkit is out of the event it waited in.
    NestedWait::quitAfterWaits([] { QCoreApplication::quit(); });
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
