#include "Platform/linux/vdir/VdirEventStore.h"

#include "FileKit/RegularFile.h"
#include "Platform/Memory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {

// A calendar folder's small settings file ("color", "displayname"), as whatever syncs the folder
// left it: only a regular file is read, never a FIFO or a device that would block the thread
// (the main one lists the calendars to watch their folders), and a refusal is said once.
QString readSetting(const QString& folder, const QString& name, qint64 cap)
{
    const QString path = folder + QLatin1Char('/') + name;
    const FileKit::ReadResult read = FileKit::read(path, {cap, FileKit::Links::follow, false});
    if (read.isRefused())
        vdir::logOnce(QStringLiteral("calendar %1: its %2 was not read: %3")
                          .arg(QFileInfo(folder).fileName(), name, read.reason()));
    return QString::fromUtf8(read.bytes).trimmed();
}

std::optional<QString> readColor(const QString& folder)
{
    static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{6})(?:[0-9A-Fa-f]{2})?$"));
    const auto match = hex.match(readSetting(folder, QStringLiteral("color"), 64));
    if (!match.hasMatch())
        return std::nullopt;
    return QLatin1Char('#') + match.captured(1).toUpper();
}

} // namespace

VdirEventStore::VdirEventStore(QTimeZone zone, std::function<QString()> indexPath)
    : zone_(std::move(zone)), writer_(*this, zone_), watcher_([this] { return watchedFolders(); })
{
    if (indexPath)
        files_.useIndex(std::move(indexPath), zone_);
}

VdirEventStore::~VdirEventStore() = default;

EventStoreAccess VdirEventStore::authorizationStatus() const
{
    return EventStoreAccess::fullAccess;
}

void VdirEventStore::requestFullAccess(
    std::function<void(bool granted, std::optional<QString> error)> done)
{
    if (done)
        done(true, std::nullopt);
}

QStringList VdirEventStore::roots() const
{
    const std::lock_guard guard(lock_);
    return roots_;
}

QStringList VdirEventStore::watchedFolders() const
{
    QStringList folders = roots();
    for (const EventStoreCalendar& c : calendars())
        folders << c.identifier;
    return folders;
}

namespace {

std::atomic<qint64> wholeBudget{VdirEventStore::defaultWholeReadBudgetNanoseconds};

// The entries of `folder` whose names are not UTF-8: sub-folders, or ".ics" files. Qt's
// listings leave such names out altogether, so the folder is read as the system gives it.
int misnamedEntries(const QString& folder, bool folders)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return 0;
    int count = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || QString::fromUtf8(name).toUtf8() == name)
            continue;
        if (!folders && !name.endsWith(".ics"))
            continue;
        struct stat info {};
        const QByteArray path = QFile::encodeName(folder) + '/' + name;
        if (::lstat(path.constData(), &info) != 0)
            continue;
        if (folders ? S_ISDIR(info.st_mode) : !S_ISDIR(info.st_mode))
            ++count;
    }
    ::closedir(dir);
    return count;
}

// A calendar folder's event files in one walk: the ".ics" names (any case, not hidden) of
// regular files or links to them, in name order, and how many ".ics" names that are not
// folders are not UTF-8 and so can't be read. The entry's own type is taken from the listing
// where the file system gives it: a folder of many thousand files is not looked up name by
// name just to be listed.
struct FolderFiles {
    QStringList names;
    int misnamed = 0;
};

FolderFiles eventFilesIn(const QString& folder)
{
    FolderFiles found;
    const QByteArray encoded = QFile::encodeName(folder);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return found;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.') || name.size() < 4 ||
            qstrnicmp(name.constData() + name.size() - 4, ".ics", 4) != 0)
            continue;
        const QString decoded = QString::fromUtf8(name);
        if (decoded.toUtf8() != name) {
            bool isFolder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                if (::fstatat(fd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                isFolder = S_ISDIR(info.st_mode);
            }
            if (!isFolder)
                ++found.misnamed;
            continue;
        }
        bool isFile = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFile = ::fstatat(fd, name.constData(), &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (isFile)
            found.names << decoded;
    }
    ::closedir(dir);
    std::sort(found.names.begin(), found.names.end());
    return found;
}

// Whether a folder could be made at `path`: the nearest folder that is there takes writes.
bool canBeMade(const QString& path)
{
    QFileInfo at(path);
    while (!at.exists() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath())
        at = QFileInfo(at.absolutePath());
    return at.isDir() && at.isWritable();
}

} // namespace

VdirEventStore::Listing VdirEventStore::listingOf(const QString& folder) const
{
    struct stat info {};
    const bool known = ::stat(QFile::encodeName(folder).constData(), &info) == 0;
    const qint64 modified =
        known ? qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec : -1;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 listed = qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    {
        const std::lock_guard guard(lock_);
        const auto cached = listings_.constFind(folder);
        // A change within the file system's grain of time after the listing would keep the
        // folder's time: a listing counts only once that grain (two seconds at the coarsest)
        // lay between the change and the listing.
        if (known && cached != listings_.constEnd() && cached->modifiedNs == modified &&
            cached->listedNs - modified > 2'000'000'000)
            return *cached;
    }
    FolderFiles files = eventFilesIn(folder);
    Listing listing{.modifiedNs = modified,
                    .listedNs = listed,
                    .names = std::move(files.names),
                    .paths = {},
                    .misnamed = files.misnamed,
                    .stamps = {},
                    .stampsAtChange = std::nullopt};
    listing.paths.reserve(listing.names.size());
    for (const QString& name : std::as_const(listing.names))
        listing.paths << folder + QLatin1Char('/') + name;
    const std::lock_guard guard(lock_);
    if (known)
        listings_.insert(folder, listing);
    else
        listings_.remove(folder);
    return listing;
}

QString VdirEventStore::ownCalendarPath(const QString& root)
{
    return QDir(root).absoluteFilePath(ownCalendarTitle);
}

QList<EventStoreCalendar> VdirEventStore::calendars() const
{
    QList<EventStoreCalendar> list;
    const QStringList roots = this->roots();
    for (const QString& root : roots) {
        const QDir folder(root);
        const auto entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().startsWith(QLatin1Char('.')))
                continue;
            const QString path = entry.absoluteFilePath();
            EventStoreCalendar calendar;
            calendar.identifier = path;
            calendar.title = readSetting(path, QStringLiteral("displayname"), 1024);
            if (calendar.title.isEmpty())
                calendar.title = entry.fileName();
            calendar.colorHex = readColor(path);
            calendar.allowsContentModifications = entry.isWritable();
            list << calendar;
        }
        // While the first root has no calendar to take new events, they go to the calendar the
        // first save there makes: listed already, so that whoever asks where a new event goes
        // is told, and can choose it.
        if (root != roots.first())
            continue;
        const bool takesEvents = std::any_of(
            list.begin(), list.end(), [](const auto& c) { return c.allowsContentModifications; });
        const QString own = ownCalendarPath(root);
        if (!takesEvents && !QFileInfo::exists(own) && canBeMade(own))
            list << EventStoreCalendar{.identifier = own,
                                       .title = ownCalendarTitle,
                                       .colorHex = std::nullopt,
                                       .allowsContentModifications = true};
    }
    return list;
}

std::optional<EventStoreCalendar> VdirEventStore::calendar(const QString& identifier) const
{
    for (const EventStoreCalendar& c : calendars()) {
        if (c.identifier == identifier)
            return c;
    }
    return std::nullopt;
}

std::optional<QString> VdirEventStore::defaultCalendarForNewEvents() const
{
    const QStringList roots = this->roots();
    if (roots.isEmpty())
        return std::nullopt;
    const QString root = QDir(roots.first()).absolutePath();
    for (const EventStoreCalendar& c : calendars()) {
        if (c.allowsContentModifications && QFileInfo(c.identifier).absolutePath() == root)
            return c.identifier;
    }
    return std::nullopt;
}

QList<EventStoreEvent> VdirEventStore::events(const QDateTime& from, const QDateTime& to) const
{
    return eventsInWindows({{from, to}}).first();
}

// One read of every folder for the windows asked: each window gathers its own occurrences and
// is held to the occurrences' limit on its own; the files are looked at once for all of them,
// within one budget of time and bytes, and what was left out is said once.
struct VdirEventStore::WindowsRead {
    using Notice = EventStoreReadNotice;
    struct Gathered {
        QDateTime from;
        QDateTime to;
        QPair<qint64, qint64> key;
        QList<EventStoreEvent> list;
        QStringList pastOccurrences;
    };

    WindowsRead(const VdirEventStore& store, const QList<EventStoreWindow>& windows);
    void readCalendar(const EventStoreCalendar& calendar);
    void readFile(const QString& calendarID, const QString& name, const QString& path,
                  const VdirFileStamp& stamp);
    void takeWorkedOut(const VdirParsedFile& file, const QString& calendarID, const QString& name);
    void expandEachWindow(const VdirParsedFile& file, const QString& calendarID,
                          const QString& name, const QString& path);
    // Drops what an earlier window of this read took of the file at `path`.
    void dropFile(const QString& path);
    void keep(Gathered& g, qsizetype before, const QString& name) const;
    QList<QList<EventStoreEvent>> finish();

    const VdirEventStore& store;
    QList<Gathered> gathered;
    QList<Notice> notices;
    // What the whole read may cost, over every folder: each file has a budget of its own, but
    // forty large files within theirs still took gigabytes and most of a minute together.
    const VdirReadBudget whole{wholeReadBudgetNanoseconds()};
    qint64 bytes = 0;
    int unread = 0;
    QStringList pastBytes;
    const qint64 parsesBefore;
    // Every file the folders name now, for the index of the parsed files.
    QStringList listed;
    // Nothing heard since the last read of a folder: its files are as that read saw them.
    const quint64 changes;
    const bool hearsEveryChange;
    const quint64 stopsAtStart;
};

VdirEventStore::WindowsRead::WindowsRead(const VdirEventStore& s,
                                         const QList<EventStoreWindow>& windows)
    : store(s), parsesBefore(s.files_.parses()), changes(s.watcher_.changesHeard()),
      hearsEveryChange(s.watcher_.hearsEveryChange()), stopsAtStart(s.stops_.load())
{
    for (const EventStoreWindow& w : windows)
        gathered << Gathered{
            w.first, w.second, {w.first.toMSecsSinceEpoch(), w.second.toMSecsSinceEpoch()}, {}, {}};
}

void VdirEventStore::WindowsRead::readCalendar(const EventStoreCalendar& calendar)
{
    // The identifier is the folder's absolute path already, as the listing gives it.
    const QString& folder = calendar.identifier;
    const Listing listing = store.listingOf(folder);
    const int folderFd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool stampsKnown = hearsEveryChange && listing.stampsAtChange == changes &&
                             listing.stamps.size() == listing.names.size();
    QList<VdirFileStamp> seen;
    bool seenAll = !stampsKnown;
    if (seenAll)
        seen.reserve(listing.names.size());
    for (qsizetype n = 0; n < listing.names.size(); ++n) {
        const QString& name = listing.names.at(n);
        const QString& path = listing.paths.at(n);
        listed << path;
        if (whole.isSpent() || store.stops_.load() != stopsAtStart) {
            ++unread;
            seenAll = false;
            continue;
        }
        const VdirFileStamp stamp = stampsKnown     ? listing.stamps.at(n)
                                    : folderFd >= 0 ? VdirFileStamp::of(folderFd, name)
                                                    : VdirFileStamp::of(path);
        if (seenAll)
            seen << stamp;
        readFile(folder, name, path, stamp);
    }
    if (folderFd >= 0)
        ::close(folderFd);
    if (seenAll) {
        const std::lock_guard guard(store.lock_);
        const auto kept = store.listings_.find(folder);
        if (kept != store.listings_.end() && kept->listedNs == listing.listedNs) {
            kept->stamps = std::move(seen);
            kept->stampsAtChange = changes;
        }
    }
    if (listing.misnamed > 0)
        notices << Notice{Notice::Kind::misnamedFiles, calendar.title, listing.misnamed};
}

void VdirEventStore::WindowsRead::readFile(const QString& calendarID, const QString& name,
                                           const QString& path, const VdirFileStamp& stamp)
{
    const qint64 size = stamp.size;
    if (stamp.isFile && bytes + size > maximumTotalBytes && size <= maximumFileSize) {
        pastBytes << name;
        return;
    }
    const auto file = store.files_.parsed(path, stamp, store.zone_);
    if (!file)
        return;
    if (file->notice)
        notices << *file->notice;
    if (file->overBudget) {
        notices << Notice{Notice::Kind::tooSlow, name};
        return;
    }
    if (file->singles) {
        bytes += size;
        takeWorkedOut(*file, calendarID, name);
        return;
    }
    const std::lock_guard guard(file->use);
    if (!file->root)
        return;
    bytes += size;
    expandEachWindow(*file, calendarID, name, path);
}

void VdirEventStore::WindowsRead::keep(Gathered& g, qsizetype before, const QString& name) const
{
    if (g.list.size() > maximumTotalOccurrences) {
        g.list.resize(before);
        g.pastOccurrences << name;
    }
}

void VdirEventStore::WindowsRead::takeWorkedOut(const VdirParsedFile& file,
                                                const QString& calendarID, const QString& name)
{
    for (Gathered& g : gathered) {
        if (file.earliestStartMs >= g.key.second || file.latestEndMs < g.key.first)
            continue;
        file.unpack();
        const qsizetype before = g.list.size();
        if (file.occurrences.isEmpty()) {
            for (const EventStoreEvent& e : *file.singles) {
                if (vdir::overlaps(e.start, e.end, g.from, g.to)) {
                    g.list << e;
                    g.list.last().calendarIdentifier = calendarID;
                }
            }
        }
        for (const VdirOccurrence& o : file.occurrences) {
            if (!vdir::overlaps(o.start, o.end, g.from, g.to))
                continue;
            EventStoreEvent& e = g.list.emplace_back(file.singles->at(o.like));
            e.start = o.start;
            e.end = o.end;
            e.occurrenceDate = o.occurrenceDate;
            e.calendarIdentifier = calendarID;
        }
        keep(g, before, name);
    }
}

void VdirEventStore::WindowsRead::expandEachWindow(const VdirParsedFile& file,
                                                   const QString& calendarID, const QString& name,
                                                   const QString& path)
{
    for (Gathered& g : gathered) {
        if (file.overBudget)
            return;
        // One costly file costs only itself: over its budget its occurrences are dropped and it
        // is skipped until it changes, while the files beside it still show.
        const VdirReadBudget budget(
            std::min(VdirParsedFiles::budgetNanoseconds(), std::max<qint64>(0, whole.remaining())));
        const qsizetype before = g.list.size();
        auto known = file.windows.constFind(g.key);
        if (known == file.windows.constEnd()) {
            QList<EventStoreEvent> expanded;
            if (!VdirOccurrences::expandFile(file.root.get(), path, calendarID, store.zone_, g.from,
                                             g.to, expanded, budget)) {
                // Over the whole read's budget rather than its own: tried again next time.
                if (whole.isSpent()) {
                    ++unread;
                    return;
                }
                file.overBudget = true;
                file.windows.clear();
                vdir::logOnce(
                    QStringLiteral("skipped %1: its events took over its time budget to work out")
                        .arg(name));
                notices << Notice{Notice::Kind::tooSlow, name};
                dropFile(path);
                return;
            }
            if (file.windows.size() >= cachedWindowsPerFile)
                file.windows.clear();
            known = file.windows.insert(g.key, expanded);
        }
        g.list += *known;
        keep(g, before, name);
    }
}

void VdirEventStore::WindowsRead::dropFile(const QString& path)
{
    const QString own = path + QLatin1Char('#');
    for (Gathered& earlier : gathered)
        earlier.list.removeIf(
            [&own](const EventStoreEvent& e) { return e.identifier.startsWith(own); });
}

QList<QList<EventStoreEvent>> VdirEventStore::WindowsRead::finish()
{
    // One notice for each limit, however many files it left out.
    const auto skipped = [this](const QStringList& names, Notice::Kind kind, qint64 limit) {
        if (!names.isEmpty())
            notices << Notice{kind, names.first(), int(names.size()), limit};
    };
    skipped(pastBytes, Notice::Kind::pastTotalBytes, maximumTotalBytes / (1024 * 1024));
    for (const Gathered& g : gathered)
        skipped(g.pastOccurrences, Notice::Kind::pastTotalEvents, maximumTotalOccurrences);
    if (unread > 0)
        notices << Notice{Notice::Kind::notReadInTime, {}, unread};
    for (const QString& folder : store.misnamedFolders())
        notices << Notice{Notice::Kind::misnamedFolder, folder};
    QList<Notice> once;
    for (const Notice& notice : std::as_const(notices)) {
        if (!once.contains(notice))
            once << notice;
    }
    // Each file parsed leaves the parser's tree behind as free memory the allocator keeps: after
    // a folder of thousands read afresh (the launch, a sync tool's burst) it goes back.
    store.files_.keepIndex(listed);
    if (store.files_.parses() - parsesBefore >= freshFilesWorthATrim)
        Platform::returnFreeMemoryToSystem();
    {
        const std::lock_guard guard(store.lock_);
        store.notices_ = once;
    }
    QList<QList<EventStoreEvent>> lists;
    for (Gathered& g : gathered)
        lists << std::move(g.list);
    return lists;
}

QList<QList<EventStoreEvent>>
VdirEventStore::eventsInWindows(const QList<EventStoreWindow>& windows) const
{
    WindowsRead read(*this, windows);
    for (const EventStoreCalendar& calendar : calendars())
        read.readCalendar(calendar);
    return read.finish();
}

QStringList VdirEventStore::misnamedFolders() const
{
    QStringList found;
    for (const QString& root : roots()) {
        if (misnamedEntries(root, true) > 0)
            found << QDir::toNativeSeparators(root);
    }
    return found;
}

qint64 VdirEventStore::wholeReadBudgetNanoseconds()
{
    return wholeBudget.load();
}

void VdirEventStore::setWholeReadBudgetNanosecondsForTesting(qint64 nanoseconds)
{
    wholeBudget.store(nanoseconds);
}

QList<EventStoreReadNotice> VdirEventStore::readNotices() const
{
    const std::lock_guard guard(lock_);
    return notices_;
}

std::optional<EventStoreEvent> VdirEventStore::event(const QString& identifier) const
{
    const auto key = vdir::keyOf(identifier);
    if (!key)
        return std::nullopt;
    const auto file = files_.parsed(key->path, zone_, true);
    if (!file || !file->root)
        return std::nullopt;
    const std::lock_guard guard(file->use);
    return VdirOccurrences::masterEvent(file->root.get(), key->path, key->uid, zone_);
}

std::optional<EventStoreWriteError> VdirEventStore::save(const EventStoreEvent& event,
                                                         EventStoreSpan span)
{
    const std::optional<EventStoreWriteError> error = writer_.save(event, span, roots_);
    watcher_.changedHere();
    // Read afresh after any write of ours, even one the size and time would not tell.
    if (const auto key = vdir::keyOf(event.identifier))
        files_.forget(key->path);
    // A new event may have made its calendar's folder (and the root): watched from now on, so
    // that what another program adds there is read at once.
    if (event.identifier.isEmpty() || event.calendarIdentifier)
        watcher_.refresh();
    return error;
}

std::optional<EventStoreWriteError> VdirEventStore::remove(const EventStoreEvent& event,
                                                           EventStoreSpan span)
{
    const std::optional<EventStoreWriteError> error = writer_.remove(event, span);
    watcher_.changedHere();
    if (const auto key = vdir::keyOf(event.identifier))
        files_.forget(key->path);
    return error;
}

std::optional<QString> VdirEventStore::makeLocalCalendar(const QString& title)
{
    if (roots_.isEmpty())
        return std::nullopt;
    const QString folder =
        QDir(roots_.first())
            .absoluteFilePath(QStringLiteral("tolvane-") + VdirEventWriter::newUid().toLower());
    if (!QDir().mkpath(folder) ||
        VdirEventWriter::writeAtomically(folder + QStringLiteral("/displayname"), title.toUtf8()))
        return std::nullopt;
    watcher_.refresh();
    return folder;
}

std::optional<EventStoreWriteError> VdirEventStore::removeCalendar(const QString& identifier)
{
    using Kind = EventStoreWriteError::Kind;
    const auto known = calendar(identifier);
    if (!known)
        return EventStoreWriteError{Kind::noSuchCalendar};
    watcher_.changedHere();
    if (!QDir(identifier).removeRecursively())
        return EventStoreWriteError{Kind::calendarNotRemoved};
    return std::nullopt;
}

void VdirEventStore::setFolders(const QStringList& roots)
{
    {
        const std::lock_guard guard(lock_);
        roots_.clear();
        for (const QString& root : roots)
            roots_ << QDir(root).absolutePath();
    }
    files_.clear();
    {
        const std::lock_guard guard(lock_);
        listings_.clear();
    }
    watcher_.refresh();
}

void VdirEventStore::setChangeHandler(std::function<void()> handler)
{
    watcher_.setChangeHandler(std::move(handler));
}

std::optional<QString> VdirEventStore::filePath(const QString& identifier) const
{
    const auto key = vdir::keyOf(identifier);
    if (!key || !QFileInfo(key->path).isFile())
        return std::nullopt;
    return key->path;
}

} // namespace Platform::linux_backend
