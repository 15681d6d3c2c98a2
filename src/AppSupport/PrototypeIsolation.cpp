#include "AppSupport/PrototypeIsolation.h"

#include "AppSupport/RunKinds.h"
#include "Platform/Bundle.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"
#include "Platform/XdgBaseFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace PrototypeIsolation {

namespace {

bool enforced = false;

Environment& recordedEnvironment()
{
    static Environment environment;
    return environment;
}

bool isDenial(int error)
{
    // Landlock answers EACCES where other sandboxes answer EPERM.
    return error == EPERM || error == EACCES;
}

QString standardized(QString path)
{
    if (path == u"~" || path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(path);
}

std::optional<QString> realPath(const QString& path)
{
    char buffer[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), buffer))
        return std::nullopt;
    return QFile::decodeName(buffer);
}

} // namespace

std::optional<Code> codeFromRawValue(int raw)
{
    switch (raw) {
    case 70:
    case 71:
    case 72:
    case 73:
    case 74:
    case 75:
    case 80:
    case 81:
    case 82:
        return static_cast<Code>(raw);
    default:
        return std::nullopt;
    }
}

bool isEnforced()
{
    return enforced;
}
void resetForTesting()
{
    enforced = false;
    recordedEnvironment().clear();
}

const Environment& enforcedEnvironment()
{
    return recordedEnvironment();
}

const QStringList& xdgVariables()
{
    using Platform::XdgBaseFolders;
    static const QStringList variables{XdgBaseFolders::variable(XdgBaseFolders::Home::data),
                                       XdgBaseFolders::variable(XdgBaseFolders::Home::config),
                                       XdgBaseFolders::variable(XdgBaseFolders::Home::cache),
                                       XdgBaseFolders::variable(XdgBaseFolders::Home::state)};
    return variables;
}

QString reason(Code code, const QString& detail)
{
    switch (code) {
    case Code::missingStore:
        return QStringLiteral(
            "started without APP_STORE (its own isolated store) — e.g. relaunched by the desktop");
    case Code::storeInsideProduction:
        return QStringLiteral("APP_STORE resolves into production data (") + detail + u')';
    case Code::missingHome:
        return QStringLiteral("started without CFFIXED_USER_HOME (its own home folder)");
    case Code::homeIsRealHome:
        return QStringLiteral("CFFIXED_USER_HOME is the real home folder");
    case Code::homeInsideProduction:
        return QStringLiteral("CFFIXED_USER_HOME overlaps production data");
    case Code::canaryUnwritable:
        return QStringLiteral("couldn't write the isolation canary in APP_STORE");
    case Code::sandboxFailed:
        return QStringLiteral("the kernel sandbox couldn't be applied: ") +
               (detail.isEmpty() ? QStringLiteral("unknown error") : detail);
    case Code::sandboxNotEnforced:
        return QStringLiteral("the sandbox isn't being enforced (canary readable)");
    case Code::productionStillReadable:
        return QStringLiteral("production data is still readable: ") + detail;
    }
    return {};
}

namespace {

// A link that leads nowhere yet still says where a write through it would land: its target is
// followed like any other (at most as many links as the kernel follows), so a dangling link out
// of a folder cannot pass for a path inside it.
QString canonical(const QString& path, int linksLeft)
{
    const QString clean = standardized(path);
    QString prefix = clean;
    QStringList remembered;
    const auto withRemembered = [&remembered](QString result) {
        for (auto it = remembered.crbegin(); it != remembered.crend(); ++it)
            result += (result.endsWith(u'/') ? QString() : QStringLiteral("/")) + *it;
        return result;
    };
    while (!prefix.isEmpty() && prefix != u"/") {
        if (auto resolved = realPath(prefix))
            return withRemembered(*resolved);
        const QFileInfo entry(prefix);
        if (entry.isSymLink() && linksLeft > 0)
            return canonical(withRemembered(entry.symLinkTarget()), linksLeft - 1);
        const int slash = prefix.lastIndexOf(u'/');
        if (slash < 0)
            break;
        remembered << prefix.mid(slash + 1);
        prefix = slash == 0 ? QStringLiteral("/") : prefix.left(slash);
    }
    return clean;
}

} // namespace

QString canonical(const QString& path)
{
    return canonical(path, 40);
}

bool isInside(const QString& path, const QString& root)
{
    const QString a = path.toLower();
    const QString b = root.toLower();
    if (a == b)
        return true;
    return a.startsWith(b.endsWith(u'/') ? b : b + u'/');
}

QStringList productionPaths(const QString& realHome, const Environment& environment)
{
    const QString home = canonical(realHome);
    const auto under = [](const QString& data, const QString& config, const QString& cache,
                          const QString& state) {
        return QStringList{
            data + QStringLiteral("/Tolvane"),
            config + QStringLiteral("/Tolvane"),
            config + QStringLiteral("/autostart/tolvane.desktop"),
            cache + QStringLiteral("/Tolvane"),
            state + QStringLiteral("/Tolvane"),
        };
    };
    QStringList paths =
        under(home + QStringLiteral("/.local/share"), home + QStringLiteral("/.config"),
              home + QStringLiteral("/.cache"), home + QStringLiteral("/.local/state"));
    // A relative XDG folder is no folder at all to the desktop, and so none of the user's.
    const Platform::XdgBaseFolders xdg(
        [&environment](const QString& name) -> std::optional<QString> {
            const auto it = environment.find(name);
            return it == environment.end() ? std::nullopt : std::optional<QString>(*it);
        },
        home);
    using Home = Platform::XdgBaseFolders::Home;
    const auto folder = [&](Home which) {
        const auto named = xdg.named(which);
        return named ? canonical(*named) : xdg.home(which);
    };
    const QStringList custom =
        under(folder(Home::data), folder(Home::config), folder(Home::cache), folder(Home::state));
    for (const auto& path : custom) {
        if (!paths.contains(path))
            paths << path;
    }
    return paths;
}

QString installedExecutable()
{
    return QStringLiteral(TOLVANE_INSTALLED_EXECUTABLE);
}

ScratchHome scratchHome(const QString& home)
{
    return {home,
            home + QStringLiteral("/.config"),
            home + QStringLiteral("/.local/share"),
            home + QStringLiteral("/.cache"),
            home + QStringLiteral("/.local/state"),
            home + QStringLiteral("/tmp")};
}

QString canaryPath(const QString& storeDirectory)
{
    return QDir::cleanPath(storeDirectory) + u'/' + canaryName;
}

std::variant<QString, Failure> check(const Environment& environment, const QString& realHome)
{
    const auto failure = [](Code code, const QString& detail = {}) {
        return Failure{code, reason(code, detail)};
    };
    const QString store = environment.value(QStringLiteral("APP_STORE"));
    if (!store.startsWith(u'/'))
        return failure(Code::missingStore);

    const QString s = canonical(store);
    const QStringList production = productionPaths(realHome, environment);
    for (const auto& p : production) {
        // A store holding production data (the real home, say) reaches it as surely as one inside
        // it.
        if (isInside(s, p) || isInside(p, s))
            return failure(Code::storeInsideProduction, p);
    }

    const QString homeValue = environment.value(QStringLiteral("CFFIXED_USER_HOME"));
    if (!homeValue.startsWith(u'/'))
        return failure(Code::missingHome);
    const QString h = canonical(homeValue);
    const QString real = canonical(realHome);
    if (h.compare(real, Qt::CaseInsensitive) == 0)
        return failure(Code::homeIsRealHome);
    for (const auto& p : production) {
        if (isInside(h, p))
            return failure(Code::homeInsideProduction);
    }
    if (isInside(real, h))
        return failure(Code::homeInsideProduction);
    return s;
}

Platform::Sandbox::Profile profile(const QString& realHome, const Environment& environment)
{
    Platform::Sandbox::Profile p;
    p.denied = productionPaths(realHome, environment);
    p.writeDenied << installedExecutable();
    return p;
}

Platform::Sandbox::Profile proofProfile(const QString& realHome, const QString& canary,
                                        const Environment& environment)
{
    Platform::Sandbox::Profile p = profile(realHome, environment);
    p.denied << canonical(canary);
    return p;
}

std::optional<QString> enforce(const std::optional<QString>& bundleID,
                               const Environment& environment, const QString& realHome,
                               const std::function<void(const Failure&)>& fail)
{
    if (!bundleID || !RunKinds::isDevelopmentIdentifier(*bundleID))
        return std::nullopt;

    const auto checked = check(environment, realHome);
    if (const auto* failure = std::get_if<Failure>(&checked)) {
        fail(*failure);
        return std::nullopt;
    }
    const QString store = std::get<QString>(checked);
    QDir().mkpath(store);
    // Everything the run will write beneath its scratch home must exist before the sandbox
    // closes: afterwards nothing new can appear directly in the folders along a denied path.
    const auto home =
        scratchHome(canonical(environment.value(QStringLiteral("CFFIXED_USER_HOME"))));
    for (const auto& folder : {home.config, home.data, home.cache, home.state, home.temp})
        QDir().mkpath(folder);

    const QString canary = canaryPath(store);
    {
        QFile file(canary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(canaryContent) != canaryContent.size()) {
            fail({Code::canaryUnwritable, reason(Code::canaryUnwritable)});
            return std::nullopt;
        }
    }

    auto& sandbox = Platform::sandbox();
    // The proof runs on a thread of its own: denying the canary for good would take from the
    // store the right to gain new files.
    const auto proof = sandbox.probe(proofProfile(realHome, canary, environment), canary);
    if (const auto* error = std::get_if<QString>(&proof)) {
        fail({Code::sandboxFailed, reason(Code::sandboxFailed, *error)});
        return std::nullopt;
    }
    if (!isDenial(std::get<int>(proof))) {
        fail({Code::sandboxNotEnforced, reason(Code::sandboxNotEnforced)});
        return std::nullopt;
    }
    if (auto error = sandbox.apply(profile(realHome, environment))) {
        fail({Code::sandboxFailed, reason(Code::sandboxFailed, *error)});
        return std::nullopt;
    }
    for (const auto& p : productionPaths(realHome, environment)) {
        if (sandbox.openReadOnly(p) == 0) {
            fail({Code::productionStillReadable, reason(Code::productionStillReadable, p)});
            return std::nullopt;
        }
    }
    enforced = true;
    return store;
}

Environment environmentOfThisProcess()
{
    auto& process = Platform::process();
    Environment environment;
    QStringList keys{QStringLiteral("APP_STORE"), QStringLiteral("CFFIXED_USER_HOME")};
    keys << xdgVariables();
    for (const auto& key : keys) {
        if (auto value = process.rawEnvironmentValue(key))
            environment.insert(key, *value);
    }
    return environment;
}

std::optional<QString> enforceForThisProcess()
{
    return enforceForThisProcess(environmentOfThisProcess());
}

std::optional<QString> enforceForThisProcess(const Environment& environment)
{
    auto& process = Platform::process();
    recordedEnvironment() = environment;
    return enforce(Platform::bundle().identifier(), environment, process.realHomeDirectory(),
                   [&process](const Failure& failure) {
                       process.writeStandardError(
                           (refusalPrefix + failure.reason + QStringLiteral(".\n")).toUtf8());
                       process.exit(static_cast<int>(failure.code));
                   });
}

Access access(const QString& path)
{
    auto& sandbox = Platform::sandbox();
    const int openError = sandbox.openReadOnly(path);
    if (openError == 0)
        return {Access::Kind::accessible, QStringLiteral("opened")};
    // Landlock leaves metadata visible, so a refused open is the answer there.
    if (isDenial(openError) && !sandbox.restrictsMetadata())
        return {Access::Kind::refused, {}};
    const int statError = sandbox.stat(path);
    if (statError == 0)
        return {Access::Kind::accessible, QStringLiteral("stat succeeded")};
    if (openError == ENOENT && statError == ENOENT)
        return {Access::Kind::absent, {}};
    if (isDenial(openError) && isDenial(statError))
        return {Access::Kind::refused, {}};
    return {Access::Kind::accessible, QStringLiteral("unexpected answer: open %1, stat %2")
                                          .arg(QString::fromLocal8Bit(std::strerror(openError)),
                                               QString::fromLocal8Bit(std::strerror(statError)))};
}

QList<QPair<QString, Access>> audit(const QString& realHome, const Environment& environment)
{
    const QString home = canonical(realHome);
    QStringList paths{home + QStringLiteral("/.local/share/Tolvane/KavoList.store"),
                      home + QStringLiteral("/.local/share/Tolvane/Organizer.json")};
    paths << productionPaths(realHome, environment);
    QList<QPair<QString, Access>> result;
    for (const auto& p : paths)
        result.append({p, access(p)});
    return result;
}

} // namespace PrototypeIsolation
