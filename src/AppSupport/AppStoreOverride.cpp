#include "AppSupport/AppStoreOverride.h"

#include "AppSupport/PrototypeIsolation.h"
#include "Platform/Paths.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QDir>
#include <QFileInfo>

namespace AppStoreOverride {

std::optional<QString> directory()
{
    return Platform::process().environmentValue(QStringLiteral("APP_STORE"));
}

bool isOverridden()
{
    return directory().has_value();
}

bool isInTemporaryFolder()
{
    const auto store = directory();
    if (!store || !store->startsWith(u'/'))
        return false;
    // Canonical paths, so neither "/tmpfoo" nor a link out of /tmp passes.
    const QString tmp = QFileInfo(QStringLiteral("/tmp")).canonicalFilePath();
    QString path = QFileInfo(*store).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(*store);
    return !tmp.isEmpty() && path != tmp && path.startsWith(tmp + u'/');
}

std::optional<QString> refusal(const QString& realHome)
{
    const auto store = directory();
    if (!store)
        return std::nullopt;
    const QString named = QStringLiteral("APP_STORE (%1) ").arg(*store);
    // Bytes that are not UTF-8 decode to the replacement character: the folder made from the
    // text would not be the folder named.
    if (store->contains(QChar::ReplacementCharacter))
        return named + QStringLiteral("is not valid UTF-8");
    if (!store->startsWith(u'/'))
        return named + QStringLiteral("must be an absolute path");
    const QString canonical = PrototypeIsolation::canonical(*store);
    if (canonical == u"/")
        return named + QStringLiteral("must not be the root folder");
    for (const QString& production : PrototypeIsolation::productionPaths(realHome)) {
        if (PrototypeIsolation::isInside(production, canonical))
            return named + QStringLiteral("holds production data (%1)").arg(production);
    }
    const QFileInfo info(*store);
    if (info.exists() && !info.isDir())
        return named + QStringLiteral("is not a folder");
    if (!info.exists() && !QDir().mkpath(*store))
        return named + QStringLiteral("cannot be created");
    return std::nullopt;
}

} // namespace AppStoreOverride

namespace DataDirectoryOverride {

std::optional<QString> directory()
{
    auto path = Platform::process().environmentValue(QStringLiteral("TOLVANE_VERIFY_DATA_DIR"));
    if (path)
        QDir().mkpath(*path);
    return path;
}

} // namespace DataDirectoryOverride

namespace DataDirectory {

QString location()
{
    if (auto store = AppStoreOverride::directory())
        return *store;
    if (auto verify =
            Platform::process().environmentValue(QStringLiteral("TOLVANE_VERIFY_DATA_DIR")))
        return *verify;
    return Platform::paths().dataHome() + QStringLiteral("/Tolvane");
}

QString directory()
{
    if (auto store = AppStoreOverride::directory()) {
        QDir().mkpath(*store);
        return *store;
    }
    if (auto verify = DataDirectoryOverride::directory())
        return *verify;
    const QString path = location();
    QDir().mkpath(path);
    return path;
}

QString file(const QString& name)
{
    return directory() + u'/' + name;
}

} // namespace DataDirectory
