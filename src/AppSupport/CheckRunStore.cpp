#include "AppSupport/CheckRunStore.h"

#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace CheckRunStore {

namespace {

// The UI runner's modes are prototype launches; their refusal status is the runner's own.
constexpr int runnerRefusedStatus = 90;

// A path as it may stand in one line of output: control characters (a newline in a folder's
// name, say) are written as escapes so the refusal stays one line and prints no terminal codes.
QString shown(const QString& path)
{
    QString out;
    out.reserve(path.size());
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

bool isTriggered(const Mode& mode)
{
    auto& process = Platform::process();
    if (mode.trigger.startsWith(QStringLiteral("--")))
        return process.hasArgument(mode.trigger);
    // The sample data is asked for with exactly "1"; any other value seeds nothing.
    if (mode.trigger == u"APP_SEED")
        return process.rawEnvironmentValue(mode.trigger) == QStringLiteral("1");
    return process.environmentValue(mode.trigger).has_value();
}

// The first component along `path` (absolute, already split) that is a link, looked at without
// following anything; none when there is none. A component that does not exist ends the walk:
// nothing below it exists either.
std::optional<QString> firstLink(const QStringList& components)
{
    QString prefix;
    for (const QString& component : components) {
        prefix += QLatin1Char('/');
        prefix += component;
        struct stat info {};
        if (::lstat(QFile::encodeName(prefix).constData(), &info) != 0)
            return std::nullopt;
        if (S_ISLNK(info.st_mode))
            return prefix;
    }
    return std::nullopt;
}

} // namespace

const QList<Mode>& modes()
{
    static const QList<Mode> all{
        {QStringLiteral("--paste-selftest"), "PASTE SELFTEST", 1,
         QStringLiteral("set APP_STORE to a scratch directory")},
        {QStringLiteral("--floating-timer-spaces"), "TIMERSPACES", runnerRefusedStatus},
        {QStringLiteral("--floating-repro"), "REPRO", runnerRefusedStatus},
        {QStringLiteral("--floating-selftest"), "FLOATTEST", runnerRefusedStatus},
        {QStringLiteral("--shelf-livecheck"), "LIVECHECK", 1},
        {QStringLiteral("APP_SEED"), "APP_SEED", 1},
        {QStringLiteral("--selftest"), "SELFTEST", 1},
        {QStringLiteral("--dump-items"), "DUMPITEMS", 1},
        {QStringLiteral("APP_SNAPSHOT"), "SNAPSHOT", 1},
    };
    return all;
}

std::optional<Mode> requested()
{
    for (const Mode& mode : modes()) {
        if (isTriggered(mode))
            return mode;
    }
    return std::nullopt;
}

QStringList realFolders(const QString& realHome, const QString& home,
                        const PrototypeIsolation::Environment& environment)
{
    QStringList folders = PrototypeIsolation::productionPaths(realHome, environment);
    if (home.startsWith(u'/')) {
        for (const QString& folder : PrototypeIsolation::productionPaths(home, environment)) {
            if (!folders.contains(folder))
                folders << folder;
        }
    }
    return folders;
}

std::optional<QString> problem(const std::optional<QString>& store, const QStringList& realFolders)
{
    if (!store || store->isEmpty())
        return unsetReason;
    const QString named = QStringLiteral("APP_STORE (%1) ").arg(shown(*store));
    // Bytes that are not UTF-8 decode to the replacement character: the folder judged here
    // would not be the folder the stores open.
    if (store->contains(QChar::ReplacementCharacter))
        return named + QStringLiteral("is not valid UTF-8");
    if (!store->startsWith(u'/'))
        return named + QStringLiteral("must be an absolute path");
    const QStringList components = store->split(u'/', Qt::SkipEmptyParts);
    // ".." after a link leads out of the link's target, not back up the path as written: such a
    // path cannot be judged by its text, so it is not taken at all.
    for (const QString& component : components) {
        if (component == u"." || component == u"..")
            return named + QStringLiteral("must not contain \".\" or \"..\"");
    }
    if (components.isEmpty())
        return named + QStringLiteral("must not be the root folder");
    if (const auto link = firstLink(components))
        return named + QStringLiteral("goes through a link (%1)").arg(shown(*link));

    // No link and no dot along the store: its text is its canonical path. The real folders may
    // sit behind links of their own, so both their spellings count.
    const QString path = QLatin1Char('/') + components.join(QLatin1Char('/'));
    for (const QString& folder : realFolders) {
        for (const QString& real :
             {QDir::cleanPath(folder), PrototypeIsolation::canonical(folder)}) {
            if (PrototypeIsolation::isInside(path, real))
                return named + QStringLiteral("lies inside the real data (%1)").arg(shown(real));
            if (PrototypeIsolation::isInside(real, path))
                return named + QStringLiteral("holds the real data (%1)").arg(shown(real));
        }
    }
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISDIR(info.st_mode))
        return named + QStringLiteral("is not a folder");
    return std::nullopt;
}

Refusal refusal(const Mode& mode, const QString& reason)
{
    return {mode.prefix + " refused: " + reason.toUtf8() + '\n', mode.refusedStatus};
}

std::optional<Refusal> refusalForThisProcess(const QString& realHome)
{
    const auto mode = requested();
    if (!mode)
        return std::nullopt;
    auto& process = Platform::process();
    const auto folders =
        realFolders(realHome, process.environmentValue(QStringLiteral("HOME")).value_or(QString()),
                    PrototypeIsolation::environmentOfThisProcess());
    const auto store = process.environmentValue(QStringLiteral("APP_STORE"));
    const auto reason = problem(store, folders);
    if (!reason)
        return std::nullopt;
    if ((!store || store->isEmpty()) && !mode->unsetReason.isEmpty())
        return refusal(*mode, mode->unsetReason);
    return refusal(*mode, *reason);
}

} // namespace CheckRunStore
