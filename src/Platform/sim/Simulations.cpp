#include "Platform/sim/Simulations.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace Platform::sim {

namespace {
bool inside(const QString& path, const QString& root)
{
    const QString p = QDir::cleanPath(path);
    const QString r = QDir::cleanPath(root);
    return p == r || p.startsWith(r.endsWith(u'/') ? r : r + u'/');
}
} // namespace

std::optional<QString> SimSandbox::apply(const Profile& profile)
{
    if (failure)
        return failure;
    applied = profile;
    return std::nullopt;
}

bool SimSandbox::isDenied(const QString& path) const
{
    if (!applied || !enforcesDenials)
        return false;
    return std::any_of(applied->denied.begin(), applied->denied.end(),
                       [&](const QString& d) { return inside(path, d); });
}

int SimSandbox::openReadOnly(const QString& path) const
{
    if (isDenied(path))
        return EACCES;
    QFile file(path);
    if (QFileInfo(path).isDir())
        return QFileInfo(path).isReadable() ? 0 : EACCES;
    if (!QFileInfo::exists(path))
        return ENOENT;
    return file.open(QIODevice::ReadOnly) ? 0 : EACCES;
}

int SimSandbox::stat(const QString& path) const
{
    if (isDenied(path))
        return EACCES;
    return QFileInfo::exists(path) ? 0 : ENOENT;
}

Installed installSimulations()
{
    auto bundle = std::make_shared<SimBundle>();
    auto process = std::make_shared<SimProcess>();
    auto paths = std::make_shared<SimPaths>();
    auto defaults = std::make_shared<MemoryUserDefaultsStore>();
    auto clock = std::make_shared<SimClock>();
    auto log = std::make_shared<CapturedLog>();
    auto application = std::make_shared<SimApplication>();
    auto notifications = std::make_shared<RecordedNotifications>();
    auto screens = std::make_shared<SimScreens>();
    auto sandbox = std::make_shared<SimSandbox>();
    Installed result{bundle.get(),  process.get(), paths.get(),       defaults.get(),
                     clock.get(),   log.get(),     application.get(), notifications.get(),
                     screens.get(), sandbox.get()};
    uninstall();
    install({bundle, process, paths, defaults, clock, log, application, notifications, screens,
             sandbox});
    return result;
}

} // namespace Platform::sim
