#include "Platform/sim/SimLaunchServices.h"

#include <QFileInfo>

namespace Platform::sim {

QList<DesktopEntry> SimApplications::entries() const
{
    return DesktopEntries::list(environment);
}

Applications::EntriesReader SimApplications::entriesReader() const
{
    return [environment = environment] { return DesktopEntries::list(environment); };
}

std::optional<DesktopEntry> SimApplications::entry(const QString& id) const
{
    return DesktopEntries::find(id, environment);
}

std::optional<DesktopEntry> SimApplications::entryAt(const QString& path) const
{
    ++entryReads;
    return DesktopEntries::entryAt(path, environment);
}

QStringList SimApplications::folders() const
{
    return DesktopEntries::applicationFolders(environment);
}

std::optional<DesktopEntry> SimApplications::defaultFor(const QString& mimeType) const
{
    for (const QString& id : DesktopEntries::defaultIDs(mimeType, environment)) {
        if (auto found = DesktopEntries::find(id, environment))
            return found;
    }
    return std::nullopt;
}

Applications::LaunchResult SimApplications::launch(const DesktopEntry& entry,
                                                   const QStringList& files)
{
    if (files.isEmpty() && runningIDs.contains(entry.id)) {
        raised << entry.id;
        return {Outcome::raised, {}};
    }
    if (entry.dbusActivatable) {
        activated << entry.id;
        return {Outcome::activated, {}};
    }
    const auto commands = DesktopEntries::commandsFor(entry, files);
    if (!commands.error.isEmpty())
        return {Outcome::refused, commands.error};
    if (failStarts)
        return {Outcome::refused, QStringLiteral("“%1” could not be started").arg(entry.id)};
    for (const auto& command : commands.commands)
        launched << Launch{entry.id, command};
    return {Outcome::started, {}};
}

Applications::LaunchResult SimApplications::launchExecutable(const QString& path)
{
    const QFileInfo info(path);
    if (failStarts || !info.isFile() || !info.isExecutable())
        return {Outcome::refused, QStringLiteral("“%1” could not be started").arg(path)};
    launched << Launch{QString(), {path, {}}};
    return {Outcome::started, {}};
}

QSet<QString> SimApplications::running(const QList<DesktopEntry>& entries) const
{
    QSet<QString> ids;
    for (const DesktopEntry& entry : entries) {
        if (runningIDs.contains(entry.id))
            ids.insert(entry.id);
    }
    return ids;
}

void SimApplications::setRunning(const QSet<QString>& ids)
{
    if (ids == runningIDs)
        return;
    runningIDs = ids;
    emit runningChanged();
}

void SimRecentFiles::start()
{
    ++starts;
    if (started)
        return;
    started = true;
    setRecord(pendingStatus_, pendingFiles_);
}

void SimRecentFiles::setRecord(Status status, const QList<RecentFile>& files)
{
    pendingStatus_ = status;
    pendingFiles_ = files;
    if (!started || (status_ == status && files_ == files))
        return;
    status_ = status;
    files_ = files;
    emit updated();
}

} // namespace Platform::sim
