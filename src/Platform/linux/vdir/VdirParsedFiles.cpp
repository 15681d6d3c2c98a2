#include "Platform/linux/vdir/VdirParsedFiles.h"

#include "FileKit/RegularFile.h"
#include "Platform/linux/vdir/VdirOccurrences.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>

namespace Platform::linux_backend {

namespace {

std::atomic<qint64> budget{VdirParsedFiles::defaultBudgetNanoseconds};

} // namespace

qint64 VdirParsedFiles::budgetNanoseconds()
{
    return budget.load();
}

void VdirParsedFiles::setBudgetNanosecondsForTesting(qint64 nanoseconds)
{
    budget.store(nanoseconds);
}

std::shared_ptr<const VdirParsedFile> VdirParsedFiles::parsed(const QString& path) const
{
    using namespace vdir;
    const QFileInfo info(path);
    if (!info.isFile()) {
        const std::lock_guard guard(lock_);
        cache_.remove(path);
        return nullptr;
    }
    {
        const std::lock_guard guard(lock_);
        const auto cached = cache_.value(path);
        if (cached && cached->size == info.size() && cached->modified == info.lastModified())
            return cached;
    }
    auto file = std::make_shared<VdirParsedFile>();
    file->size = info.size();
    file->modified = info.lastModified();
    if (info.size() > maximumFileSize) {
        logOnce(QStringLiteral("skipped %1 (%2 bytes): larger than %3 MB")
                    .arg(info.fileName())
                    .arg(info.size())
                    .arg(maximumFileSize / (1024 * 1024)));
        file->notice = QStringLiteral("%1 was skipped: it is larger than %2 MB.")
                           .arg(info.fileName())
                           .arg(maximumFileSize / (1024 * 1024));
        const std::lock_guard guard(lock_);
        cache_.insert(path, file);
        return file;
    }
    const VdirReadBudget spend(defaultBudgetNanoseconds);
    // Calendar folders are filled by whatever syncs them: a FIFO or a device swapped in after
    // the look above is refused, never opened to block.
    const FileKit::ReadResult read =
        FileKit::read(path, {maximumFileSize, FileKit::Links::follow, false});
    if (read.isRefused()) {
        logOnce(QStringLiteral("skipped %1: %2").arg(info.fileName(), read.reason()));
    } else if (read.isLoaded()) {
        file->root.reset(icalparser_parse_string(read.bytes.constData()));
        if (file->root && icalcomponent_isa(file->root.get()) != ICAL_VCALENDAR_COMPONENT)
            file->root.reset();
        if (!file->root)
            logOnce(QStringLiteral("skipped %1 (%2 bytes): not a calendar file")
                        .arg(info.fileName())
                        .arg(read.bytes.size()));
    }
    if (file->root && spend.isSpent()) {
        file->root.reset();
        file->overBudget = true;
        logOnce(QStringLiteral("skipped %1 (%2 bytes): its parse took over its time budget")
                    .arg(info.fileName())
                    .arg(info.size()));
    }
    if (file->root &&
        icalcomponent_count_components(file->root.get(), ICAL_VTIMEZONE_COMPONENT) > maximumZones) {
        file->root.reset();
        logOnce(QStringLiteral("skipped %1: it defines more than %2 time zones")
                    .arg(info.fileName())
                    .arg(maximumZones));
        file->notice =
            QStringLiteral("%1 was skipped: it defines more time zones than any calendar needs.")
                .arg(info.fileName());
    }
    if (file->root) {
        QStringList zones;
        for (const RefusedZone& zone : refuseCostlyZones(file->root.get())) {
            const QString where =
                zone.readInUtc ? QStringLiteral("UTC") : QStringLiteral("the system's zone");
            logOnce(QStringLiteral("%1: its time zone %2 changes more often than any real zone; "
                                   "its times are read in %3")
                        .arg(info.fileName(), zone.name, where));
            zones << QStringLiteral("%1 (read in %2)").arg(zone.name, where);
        }
        if (!zones.isEmpty())
            file->notice =
                QStringLiteral("%1: its time zone %2 changes more often than any real zone.")
                    .arg(info.fileName(), zones.join(QStringLiteral(", ")));
        const QList<icalcomponent*> events = eventsOf(file->root.get());
        file->hasSeries = std::any_of(events.begin(), events.end(), repeats);
    }
    const std::lock_guard guard(lock_);
    cache_.insert(path, file);
    return file;
}

void VdirParsedFiles::forget(const QString& path)
{
    const std::lock_guard guard(lock_);
    cache_.remove(path);
}

void VdirParsedFiles::clear()
{
    const std::lock_guard guard(lock_);
    cache_.clear();
}

} // namespace Platform::linux_backend
