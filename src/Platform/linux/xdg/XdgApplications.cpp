#include "Platform/linux/xdg/XdgApplications.h"

#include "Platform/ActiveApps.h"
#include "Platform/Log.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/XdgBaseFolders.h"
#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11PropertyChanges.h"

#include "ApplicationProxy.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace Platform::linux_backend {

namespace {

QStringList splitList(const std::optional<QString>& value, const QStringList& fallback = {})
{
    if (!value)
        return fallback;
    QStringList items = value->split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return items.isEmpty() ? fallback : items;
}

// What tells a changed file from the one read before; empty when there is none to stat.
QByteArray fileStamp(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    const qint64 fields[] = {qint64(info.st_dev),          qint64(info.st_ino),
                             qint64(info.st_size),         qint64(info.st_mtim.tv_sec),
                             qint64(info.st_mtim.tv_nsec), qint64(info.st_ctim.tv_sec),
                             qint64(info.st_ctim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char*>(fields), sizeof fields);
}

// One read of a window's WM_CLASS, GTK application id and process id, sent before any is
// waited for, so reading many windows costs one round trip.
struct ClientRead {
    xcb_get_property_cookie_t classes;
    xcb_get_property_cookie_t applicationID;
    xcb_get_property_cookie_t pid;
};

QByteArray propertyBytes(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    auto* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply)
        return {};
    QByteArray bytes(static_cast<const char*>(xcb_get_property_value(reply)),
                     xcb_get_property_value_length(reply));
    std::free(reply);
    return bytes;
}

// What the windows say of their programs, in the order of `windows`.
QList<RunningClient> readClients(const QList<quint32>& windows)
{
    QList<RunningClient> result;
    auto* c = x11::connection();
    if (!c)
        return result;
    const xcb_atom_t gtkID = x11::atom("_GTK_APPLICATION_ID");
    const xcb_atom_t pidAtom = x11::atom("_NET_WM_PID");
    const auto ask = [c](xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        return xcb_get_property(c, 0, window, property, type, 0, 256);
    };
    QList<ClientRead> reads;
    reads.reserve(windows.size());
    for (quint32 window : windows)
        reads.append({ask(window, XCB_ATOM_WM_CLASS, XCB_GET_PROPERTY_TYPE_ANY),
                      ask(window, gtkID, XCB_GET_PROPERTY_TYPE_ANY),
                      ask(window, pidAtom, XCB_ATOM_CARDINAL)});
    const qint64 ownPid = QCoreApplication::applicationPid();
    result.reserve(reads.size());
    for (const ClientRead& read : reads) {
        RunningClient client;
        for (const QByteArray& part : propertyBytes(c, read.classes).split('\0')) {
            if (!part.isEmpty())
                client.classes << QString::fromLocal8Bit(part);
        }
        client.applicationID = QString::fromUtf8(propertyBytes(c, read.applicationID));
        const QByteArray pid = propertyBytes(c, read.pid);
        if (pid.size() >= qsizetype(sizeof(quint32))) {
            const quint32 number = *reinterpret_cast<const quint32*>(pid.constData());
            client.isOwn = number == ownPid;
            if (number > 0)
                client.program =
                    QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(number)).symLinkTarget())
                        .fileName();
        }
        result.append(client);
    }
    return result;
}

struct ListedClient {
    xcb_window_t window = 0;
    RunningClient client;
};

// The client windows, the one in front first (the oldest first where the stacking is unknown).
QList<ListedClient> clients()
{
    QList<ListedClient> result;
    if (!x11::connection())
        return result;
    auto windows =
        x11::cardinals(x11::root(), x11::atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    if (windows)
        std::reverse(windows->begin(), windows->end());
    else
        windows = x11::cardinals(x11::root(), x11::atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!windows)
        return result;
    const auto read = readClients(*windows);
    for (qsizetype i = 0; i < read.size(); ++i)
        result.append({windows->at(i), read.at(i)});
    return result;
}

// Adds a client's program to `programs` once: several windows of one program tell the same.
void addPrograms(QList<RunningClient>& programs, const RunningClient& client)
{
    if (client.isKnown() && !programs.contains(client))
        programs.append(client);
}

bool samePrograms(const QList<RunningClient>& a, const QList<RunningClient>& b)
{
    return a.size() == b.size() &&
           std::all_of(a.begin(), a.end(), [&b](const RunningClient& c) { return b.contains(c); });
}

// The program file an entry starts, when it names one of its own: a launcher that runs other
// programs (env, a shell, an interpreter, a sandbox) says nothing of the window's program.
QString entryProgram(const DesktopEntry& entry)
{
    static const QStringList launchers{
        QStringLiteral("env"),     QStringLiteral("sh"),      QStringLiteral("bash"),
        QStringLiteral("dash"),    QStringLiteral("flatpak"), QStringLiteral("snap"),
        QStringLiteral("python"),  QStringLiteral("python3"), QStringLiteral("perl"),
        QStringLiteral("java"),    QStringLiteral("wine"),    QStringLiteral("gjs"),
        QStringLiteral("electron")};
    const auto words = DesktopEntries::splitExec(entry.exec);
    if (!words || words->isEmpty())
        return {};
    const QString program = QFileInfo(words->first()).fileName();
    return launchers.contains(program) ? QString() : program;
}

// The entry's windows are the ones whose WM_CLASS names its class (StartupWMClass exactly, the
// id as a guess), whose GTK application id is the entry's id, or whose WM_CLASS or process
// names the program the entry starts: the matches a desktop's own launcher makes.
bool matches(const DesktopEntry& entry, const RunningClient& client)
{
    const QString wanted = entry.windowClass();
    const auto sensitivity =
        entry.startupWMClass.isEmpty() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const QString& name : client.classes) {
        if (name.compare(wanted, sensitivity) == 0)
            return true;
    }
    if (!entry.startupWMClass.isEmpty())
        return false;
    QString id = entry.id;
    if (id.endsWith(QLatin1String(".desktop")))
        id.chop(8);
    if (!client.applicationID.isEmpty() && client.applicationID == id)
        return true;
    const QString program = entryProgram(entry);
    if (program.isEmpty())
        return false;
    if (client.program == program)
        return true;
    for (const QString& name : client.classes) {
        if (name.compare(program, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The bus name and object path of a D-Bus activated entry: its id without ".desktop".
QString busName(const DesktopEntry& entry)
{
    QString name = entry.id;
    if (name.endsWith(QLatin1String(".desktop")))
        name.chop(8);
    return name;
}

QString objectPath(const QString& busName)
{
    QString path = QLatin1Char('/') + busName;
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

} // namespace

XdgApplications::XdgApplications(EnvironmentSource environment)
    : environment_(std::move(environment))
{}

XdgApplications::~XdgApplications() = default;

DesktopEntries::Environment XdgApplications::environmentOf(const Paths& paths,
                                                           const ProcessInfo& process)
{
    DesktopEntries::Environment environment;
    const XdgBaseFolders xdg(
        [&process](const QString& name) { return process.environmentValue(name); }, paths.home());
    environment.dataHome = paths.dataHome();
    environment.dataDirs = xdg.dataDirs();
    environment.configHome = paths.configHome();
    environment.configDirs = xdg.configDirs();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const auto locale = process.environmentValue(QString::fromLatin1(name))) {
            environment.locales = DesktopEntries::localeKeys(*locale);
            break;
        }
    }
    environment.currentDesktop =
        splitList(process.environmentValue(QStringLiteral("XDG_CURRENT_DESKTOP")));
    environment.searchPath = splitList(
        process.environmentValue(QStringLiteral("PATH")),
        {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    return environment;
}

QList<DesktopEntry> XdgApplications::entries() const
{
    return DesktopEntries::list(environment_());
}

Applications::EntriesReader XdgApplications::entriesReader() const
{
    return [environment = environment_()] { return DesktopEntries::list(environment); };
}

std::optional<DesktopEntry> XdgApplications::entry(const QString& id) const
{
    return DesktopEntries::find(id, environment_());
}

std::optional<DesktopEntry> XdgApplications::entryAt(const QString& path) const
{
    auto environment = environment_();
    const QByteArray stamp = fileStamp(path);
    {
        std::lock_guard lock(readMutex_);
        const auto it = read_.constFind(path);
        if (it != read_.constEnd() && !stamp.isEmpty() && it->stamp == stamp &&
            it->environment == environment)
            return it->entry;
    }
    auto entry = DesktopEntries::entryAt(path, environment);
    std::lock_guard lock(readMutex_);
    // A program still to be installed, or a command line that cannot start, is looked at
    // again at the next call: only the file's own changes would tell of the former.
    if (!stamp.isEmpty() && entry && !entry->missing && entry->startError.isEmpty())
        read_.insert(path, {std::move(environment), stamp, entry});
    else
        read_.remove(path);
    return entry;
}

QStringList XdgApplications::folders() const
{
    return DesktopEntries::applicationFolders(environment_());
}

std::optional<DesktopEntry> XdgApplications::defaultFor(const QString& mimeType) const
{
    const auto environment = environment_();
    for (const QString& id : DesktopEntries::defaultIDs(mimeType, environment)) {
        if (auto found = DesktopEntries::find(id, environment))
            return found;
    }
    return std::nullopt;
}

Applications::LaunchResult XdgApplications::launch(const DesktopEntry& entry,
                                                   const QStringList& files)
{
    // A running program's window comes forward, as the desktop's launchers bring it: asking
    // it to start again would open a new window or document in most programs.
    if (files.isEmpty()) {
        for (const ListedClient& listed : clients()) {
            if (matches(entry, listed.client) && activeApps().activate({listed.window, 0, false}))
                return {Outcome::raised, {}};
        }
    }
    if (!entry.dbusActivatable)
        return start(entry, files);
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return start(entry, files);
    const QString name = busName(entry);
    const QVariantMap platformData;
    OrgFreedesktopApplicationInterface application(name, objectPath(name), bus);
    QDBusPendingCall call = [&] {
        if (files.isEmpty())
            return application.Activate(platformData);
        QStringList uris;
        for (const QString& file : files)
            uris << QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
        return application.Open(uris, platformData);
    }();
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    // A bus that cannot activate the name leaves the entry's own command line to start it.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, entry, files](QDBusPendingCallWatcher* w) {
                if (QDBusPendingReply<>(*w).isError()) {
                    const auto result =
                        entry.exec.isEmpty()
                            ? LaunchResult{Outcome::refused,
                                           QStringLiteral("the bus could not activate “%1”")
                                               .arg(entry.id)}
                            : start(entry, files);
                    if (result.outcome == Outcome::refused)
                        log().error(QStringLiteral("applications"), result.error);
                }
                w->deleteLater();
            });
    return {Outcome::activated, {}};
}

Applications::LaunchResult XdgApplications::start(const DesktopEntry& entry,
                                                  const QStringList& files)
{
    const auto commands = DesktopEntries::commandsFor(entry, files);
    if (!commands.error.isEmpty())
        return {Outcome::refused, commands.error};
    const QString directory =
        QFileInfo(entry.workingDirectory).isDir() ? entry.workingDirectory : QString();
    for (const auto& command : commands.commands) {
        if (!QProcess::startDetached(command.program, command.arguments, directory))
            return {Outcome::refused,
                    QStringLiteral("“%1” could not be started").arg(command.program)};
    }
    return {Outcome::started, {}};
}

Applications::LaunchResult XdgApplications::launchExecutable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return {Outcome::refused, QStringLiteral("“%1” is not an executable file").arg(path)};
    if (!QProcess::startDetached(info.absoluteFilePath(), {}, info.absolutePath()))
        return {Outcome::refused, QStringLiteral("“%1” could not be started").arg(path)};
    return {Outcome::started, {}};
}

QSet<QString> XdgApplications::running(const QList<DesktopEntry>& entries) const
{
    QList<RunningClient> fresh;
    if (!watching_) {
        for (const ListedClient& listed : clients())
            addPrograms(fresh, listed.client);
    }
    const QList<RunningClient>& programs = watching_ ? programs_ : fresh;
    QSet<QString> ids;
    for (const DesktopEntry& entry : entries) {
        for (const RunningClient& program : programs) {
            if (matches(entry, program)) {
                ids.insert(entry.id);
                break;
            }
        }
    }
    return ids;
}

void XdgApplications::startWatching()
{
    auto* c = x11::connection();
    if (watching_ || !c || !qApp)
        return;
    watching_ = true;
    clientList_ = std::make_unique<x11::PropertyChanges>(
        x11::root(), [this](const xcb_property_notify_event_t& notify) {
            if (notify.window == x11::root() && notify.atom == x11::atom("_NET_CLIENT_LIST"))
                followClientList();
        });
    followClientList();
}

void XdgApplications::followClientList()
{
    const auto listed = x11::cardinals(x11::root(), x11::atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    if (!listed)
        return;
    // Only windows not seen before are asked what they are; one that told nothing yet (its
    // properties still to come) is asked again at the next change.
    QHash<quint32, RunningClient> windows;
    windows.reserve(listed->size());
    QList<quint32> unknown;
    for (quint32 window : *listed) {
        const auto it = windows_.constFind(window);
        if (it != windows_.constEnd() && it->isKnown())
            windows.insert(window, *it);
        else
            unknown.append(window);
    }
    const auto read = readClients(unknown);
    for (qsizetype i = 0; i < read.size(); ++i)
        windows.insert(unknown.at(i), read.at(i));
    windows_ = std::move(windows);
    // This process runs as long as it is asked: its panels coming and going change nothing.
    QList<RunningClient> programs;
    for (const RunningClient& program : std::as_const(programs_)) {
        if (program.isOwn)
            programs.append(program);
    }
    for (const RunningClient& client : std::as_const(windows_))
        addPrograms(programs, client);
    if (samePrograms(programs, programs_))
        return;
    programs_ = std::move(programs);
    emit runningChanged();
}

} // namespace Platform::linux_backend
