#include "Platform/linux/vdir/VdirParsedFiles.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/RegularFile.h"
#include "Platform/linux/vdir/VdirFileIndex.h"
#include "Platform/linux/vdir/VdirOccurrences.h"

#include <QDir>

#include <QFileInfo>
#include <QMultiHash>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <limits>
#include <sys/stat.h>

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

namespace {
VdirFileStamp stampOf(const struct stat& info)
{
    return {.isFile = true,
            .size = qint64(info.st_size),
            .modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            .inode = quint64(info.st_ino)};
}
} // namespace

VdirFileStamp VdirFileStamp::of(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return stampOf(info);
}

VdirFileStamp VdirFileStamp::of(int folder, const QString& name)
{
    struct stat info {};
    if (::fstatat(folder, QFile::encodeName(name).constData(), &info, 0) != 0 ||
        !S_ISREG(info.st_mode))
        return {};
    return stampOf(info);
}

namespace {

using Notice = EventStoreReadNotice;

// Reads and parses the file into `file->root`, or leaves it without one and says why: too
// large, refused, not a calendar, over its budget, or with more zones than a calendar names.
// Zones that change more often than any real one are read elsewhere and said.
void parseInto(VdirParsedFile& file, const QString& path, const VdirReadBudget& spend)
{
    using namespace vdir;
    const QString name = QFileInfo(path).fileName();
    const qint64 size = file.stamp.size;
    if (size > VdirParsedFiles::maximumFileSize) {
        const qint64 megabytes = VdirParsedFiles::maximumFileSize / (1024 * 1024);
        logOnce(QStringLiteral("skipped %1 (%2 bytes): larger than %3 MB")
                    .arg(name, QString::number(size), QString::number(megabytes)));
        file.notice = Notice{Notice::Kind::tooLarge, name, 1, megabytes};
        return;
    }
    // Calendar folders are filled by whatever syncs them: a FIFO or a device swapped in after
    // the look above is refused, never opened to block.
    const FileKit::ReadResult read =
        FileKit::read(path, {VdirParsedFiles::maximumFileSize, FileKit::Links::follow, false});
    if (read.isRefused()) {
        logOnce(QStringLiteral("skipped %1: %2").arg(name, read.reason()));
    } else if (read.isLoaded()) {
        file.root.reset(icalparser_parse_string(read.bytes.constData()));
        if (file.root && icalcomponent_isa(file.root.get()) != ICAL_VCALENDAR_COMPONENT)
            file.root.reset();
        if (!file.root)
            logOnce(QStringLiteral("skipped %1 (%2 bytes): not a calendar file")
                        .arg(name, QString::number(read.bytes.size())));
    }
    if (file.root && spend.isSpent()) {
        file.root.reset();
        file.overBudget = true;
        logOnce(QStringLiteral("skipped %1 (%2 bytes): its parse took over its time budget")
                    .arg(name, QString::number(size)));
    }
    if (file.root && icalcomponent_count_components(file.root.get(), ICAL_VTIMEZONE_COMPONENT) >
                         VdirParsedFiles::maximumZones) {
        file.root.reset();
        logOnce(QStringLiteral("skipped %1: it defines more than %2 time zones")
                    .arg(name, QString::number(VdirParsedFiles::maximumZones)));
        file.notice = Notice{Notice::Kind::tooManyZones, name};
    }
    if (!file.root)
        return;
    QList<Notice::Zone> zones;
    for (const RefusedZone& refused : refuseCostlyZones(file.root.get())) {
        const QString where =
            refused.readInUtc ? QStringLiteral("UTC") : QStringLiteral("the system's zone");
        logOnce(QStringLiteral("%1: its time zone %2 changes more often than any real zone; "
                               "its times are read in %3")
                    .arg(name, refused.name, where));
        zones << Notice::Zone{refused.name, refused.readInUtc};
    }
    if (!zones.isEmpty())
        file.notice = Notice{Notice::Kind::costlyZones, name, 1, 0, zones};
    const QList<icalcomponent*> events = eventsOf(file.root.get());
    file.hasSeries = std::any_of(events.begin(), events.end(), repeats);
}

// The instants the file's occurrences span, so a window far from them passes it over.
void spanOf(VdirParsedFile& file, const QList<EventStoreEvent>& singles)
{
    file.earliestStartMs = std::numeric_limits<qint64>::max();
    file.latestEndMs = std::numeric_limits<qint64>::min();
    for (const EventStoreEvent& e : singles) {
        // An instant the calendar cannot place keeps the file in every window, where each
        // event's own look decides as before.
        const qint64 start =
            e.start.isValid() ? e.start.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        const qint64 end =
            e.end.isValid() ? e.end.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
        file.earliestStartMs = std::min(file.earliestStartMs, start);
        file.latestEndMs = std::max(file.latestEndMs, std::max(start, end));
    }
}

// A series' occurrences as one event each of the file's that differ only in their times: the
// distinct events, and each occurrence as which of them it is at its own times.
void shareAlikes(VdirParsedFile& file, QList<EventStoreEvent>& singles)
{
    QList<EventStoreEvent> likes;
    QMultiHash<QString, qsizetype> byIdentifier;
    file.occurrences.reserve(singles.size());
    for (const EventStoreEvent& e : std::as_const(singles)) {
        EventStoreEvent like = e;
        like.start = like.end = like.occurrenceDate = QDateTime();
        qsizetype index = -1;
        for (auto it = byIdentifier.constFind(e.identifier);
             it != byIdentifier.constEnd() && it.key() == e.identifier; ++it) {
            if (likes.at(*it) == like) {
                index = *it;
                break;
            }
        }
        if (index < 0) {
            index = likes.size();
            likes << like;
            byIdentifier.insert(e.identifier, index);
        }
        file.occurrences << VdirOccurrence{e.start, e.end, e.occurrenceDate, index};
    }
    singles = std::move(likes);
}

// Without a series, or with series that all end, a window only picks among the same
// occurrences: all of them, worked out once, over every instant the calendar can name. A panel
// asking for month after month then steps through no rule again. A series with more
// occurrences than one window may list is stepped through for each window instead, as an
// endless one is.
void workOutOnce(VdirParsedFile& file, const QString& path, const QTimeZone& zone,
                 const VdirReadBudget& spend, bool withRoot)
{
    if (!file.root || (file.hasSeries && !VdirOccurrences::isBounded(file.root.get())))
        return;
    static const QDateTime first(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
    static const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59), QTimeZone::utc());
    QList<EventStoreEvent> singles;
    bool capped = false;
    const bool done = VdirOccurrences::expandFile(file.root.get(), path, vdir::folderOf(path), zone,
                                                  first, last, singles, spend, &capped);
    // A series that met a limit, or the budget, is left to the windows, each with a budget of
    // its own.
    if (file.hasSeries && (capped || !done))
        return;
    if (!done) {
        file.root.reset();
        file.overBudget = true;
        vdir::logOnce(QStringLiteral("skipped %1 (%2 bytes): its events took over its time "
                                     "budget to work out")
                          .arg(QFileInfo(path).fileName(), QString::number(file.stamp.size)));
        return;
    }
    spanOf(file, singles);
    if (file.hasSeries)
        shareAlikes(file, singles);
    file.singles = std::move(singles);
    if (!withRoot)
        file.root.reset();
}

} // namespace

std::shared_ptr<const VdirParsedFile> VdirParsedFiles::parsed(const QString& path,
                                                              const VdirFileStamp& stamp,
                                                              const QTimeZone& zone,
                                                              bool withRoot) const
{
    if (!stamp.isFile) {
        drop(path);
        return nullptr;
    }
    // Whether the index already holds this state of the file, so parsing it again (for its
    // tree) changes nothing there.
    bool indexHoldsIt = false;
    if (auto kept = known(path, stamp, withRoot, indexHoldsIt))
        return kept;
    ++parses_;
    auto file = std::make_shared<VdirParsedFile>();
    file->size = stamp.size;
    file->stamp = stamp;
    const VdirReadBudget spend(defaultBudgetNanoseconds);
    parseInto(*file, path, spend);
    workOutOnce(*file, path, zone, spend, withRoot);
    const std::lock_guard guard(lock_);
    cache_.insert(path, file);
    if (indexPath_ && !indexHoldsIt &&
        (VdirFileIndex::holds(*file) || indexedPaths_.contains(path)))
        indexStale_ = true;
    return file;
}

std::shared_ptr<const VdirParsedFile> VdirParsedFiles::known(const QString& path,
                                                             const VdirFileStamp& stamp,
                                                             bool withRoot,
                                                             bool& indexHoldsIt) const
{
    const std::lock_guard guard(lock_);
    auto cached = cache_.value(path);
    if (!cached && indexPath_) {
        loadIndex();
        if (const auto found = indexed_.constFind(path); found != indexed_.constEnd()) {
            cached = *found;
            indexed_.erase(found);
            if (cached->stamp == stamp)
                cache_.insert(path, cached);
            else
                indexStale_ = true;
        }
    }
    if (cached && cached->stamp == stamp && (!withRoot || cached->root || !cached->singles))
        return cached;
    indexHoldsIt = cached && cached->stamp == stamp && indexedPaths_.contains(path);
    return nullptr;
}

void VdirParsedFiles::forget(const QString& path)
{
    drop(path);
}

void VdirParsedFiles::drop(const QString& path) const
{
    const std::lock_guard guard(lock_);
    cache_.remove(path);
    if (indexedPaths_.contains(path))
        indexStale_ = true;
    indexed_.remove(path);
}

void VdirParsedFiles::useIndex(std::function<QString()> path, const QTimeZone& zone)
{
    const std::lock_guard guard(lock_);
    indexPath_ = std::move(path);
    indexZone_ = zone;
    indexLoaded_ = false;
}

void VdirParsedFiles::loadIndex() const
{
    if (indexLoaded_)
        return;
    indexLoaded_ = true;
    const QString path = indexPath_();
    // Far above what the calendars' own bytes (32 MB for all of them) can come to.
    const FileKit::ReadResult read =
        FileKit::read(path, {256 * 1024 * 1024, FileKit::Links::refuse, false});
    if (read.isMissing())
        return;
    std::optional<Files> files;
    if (read.isLoaded())
        files = VdirFileIndex::decode(read.bytes, indexZone_);
    if (!files) {
        vdir::logOnce(
            QStringLiteral("the index of the calendar files (%1) was not used: %2; the files "
                           "are read afresh")
                .arg(path, read.isLoaded() ? QStringLiteral("it is damaged, or of another "
                                                            "version or time zone")
                                           : read.reason()));
        indexStale_ = true;
        return;
    }
    indexed_ = std::move(*files);
    indexedPaths_ = QSet<QString>(indexed_.keyBegin(), indexed_.keyEnd());
}

void VdirParsedFiles::keepIndex(const QStringList& listed) const
{
    if (!indexPath_)
        return;
    const std::lock_guard write(indexWrite_);
    // The same names as at the last look, and nothing parsed afresh since: a read of ten
    // thousand files does not gather them all again to find that nothing changed.
    const size_t listing = qHashRange(listed.begin(), listed.end());
    Files kept;
    {
        const std::lock_guard guard(lock_);
        loadIndex();
        if (!indexStale_ && keptListing_ && *keptListing_ == listing)
            return;
        // Whether the index holds just what it should, looked at without gathering anything.
        if (!indexStale_) {
            qsizetype held = 0;
            bool same = true;
            for (const QString& path : listed) {
                auto file = cache_.value(path);
                if (!file)
                    file = indexed_.value(path);
                if (!file || !VdirFileIndex::holds(*file))
                    continue;
                ++held;
                if (!indexedPaths_.contains(path)) {
                    same = false;
                    break;
                }
            }
            if (same && held == indexedPaths_.size()) {
                keptListing_ = listing;
                return;
            }
        }
        kept.reserve(listed.size());
        for (const QString& path : listed) {
            auto file = cache_.value(path);
            if (!file)
                file = indexed_.value(path);
            if (file && VdirFileIndex::holds(*file))
                kept.insert(path, file);
        }
        // What the folders no longer name is gone for good.
        indexed_.removeIf([&kept](const auto& entry) { return !kept.contains(entry.key()); });
        if (!indexStale_ && kept.size() == indexedPaths_.size() &&
            std::all_of(kept.keyBegin(), kept.keyEnd(),
                        [this](const QString& p) { return indexedPaths_.contains(p); })) {
            keptListing_ = listing;
            return;
        }
        indexStale_ = false;
        keptListing_ = listing;
        indexedPaths_ = QSet<QString>(kept.keyBegin(), kept.keyEnd());
    }
    const QString path = indexPath_();
    QDir().mkpath(FileKit::folderOf(path));
    const FileKit::WriteResult written =
        FileKit::replace(path, VdirFileIndex::encode(kept, indexZone_), {.newFileMode = 0600});
    if (!written.isWritten()) {
        vdir::logOnce(QStringLiteral("the index of the calendar files (%1) was not written: %2")
                          .arg(path, written.reason()));
        const std::lock_guard guard(lock_);
        indexStale_ = true;
        keptListing_.reset();
    }
}

void VdirParsedFiles::clear()
{
    const std::lock_guard guard(lock_);
    cache_.clear();
}

} // namespace Platform::linux_backend
