#include "Platform/linux/vdir/VdirEventStore.h"

#include "FileKit/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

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

VdirEventStore::VdirEventStore(QTimeZone zone)
    : zone_(std::move(zone)), writer_(*this, zone_), watcher_([this] { return watchedFolders(); })
{}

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

// Whether a folder could be made at `path`: the nearest folder that is there takes writes.
bool canBeMade(const QString& path)
{
    QFileInfo at(path);
    while (!at.exists() && !at.isRoot() && at.absolutePath() != at.absoluteFilePath())
        at = QFileInfo(at.absolutePath());
    return at.isDir() && at.isWritable();
}

} // namespace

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
    QList<EventStoreEvent> list;
    QStringList notices;
    const QPair<qint64, qint64> window{from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch()};
    // What the whole read may cost, over every folder: each file has a budget of its own, but
    // forty large files within theirs still took gigabytes and most of a minute together.
    const VdirReadBudget whole(wholeReadBudgetNanoseconds());
    qint64 bytes = 0;
    int unread = 0;
    QStringList pastBytes;
    QStringList pastOccurrences;
    for (const EventStoreCalendar& calendar : calendars()) {
        const QDir folder(calendar.identifier);
        const int misnamed = misnamedEntries(calendar.identifier, false);
        for (const QString& name :
             folder.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name)) {
            if (name.startsWith(QLatin1Char('.')))
                continue;
            const QString path = folder.absoluteFilePath(name);
            if (whole.isSpent()) {
                ++unread;
                continue;
            }
            const qint64 size = QFileInfo(path).size();
            if (bytes + size > maximumTotalBytes && size <= maximumFileSize) {
                pastBytes << name;
                continue;
            }
            const auto file = files_.parsed(path);
            if (!file)
                continue;
            const std::lock_guard guard(file->use);
            if (!file->notice.isEmpty())
                notices << file->notice;
            if (file->overBudget) {
                notices << QStringLiteral("%1 was skipped: it takes too long to read.").arg(name);
                continue;
            }
            if (!file->root)
                continue;
            bytes += size;
            // One costly file costs only itself: over its budget its occurrences are dropped
            // and it is skipped until it changes, while the files beside it still show.
            const VdirReadBudget budget(std::min(VdirParsedFiles::budgetNanoseconds(),
                                                 std::max<qint64>(0, whole.remaining())));
            const auto overBudget = [&] {
                // Over the whole read's budget rather than its own: tried again next time.
                if (whole.isSpent()) {
                    ++unread;
                    return;
                }
                file->overBudget = true;
                file->windows.clear();
                vdir::logOnce(QStringLiteral("skipped %1: its events took over its time budget "
                                             "to work out")
                                  .arg(name));
                notices << QStringLiteral("%1 was skipped: it takes too long to read.").arg(name);
            };
            const qsizetype before = list.size();
            if (!file->hasSeries) {
                if (!VdirOccurrences::expandFile(file->root.get(), path, calendar.identifier, zone_,
                                                 from, to, list, budget)) {
                    list.resize(before);
                    overBudget();
                }
            } else {
                auto known = file->windows.constFind(window);
                if (known == file->windows.constEnd()) {
                    QList<EventStoreEvent> expanded;
                    if (!VdirOccurrences::expandFile(file->root.get(), path, calendar.identifier,
                                                     zone_, from, to, expanded, budget)) {
                        overBudget();
                        continue;
                    }
                    if (file->windows.size() >= cachedWindowsPerFile)
                        file->windows.clear();
                    known = file->windows.insert(window, expanded);
                }
                list += *known;
            }
            if (list.size() > maximumTotalOccurrences) {
                list.resize(before);
                pastOccurrences << name;
            }
        }
        if (misnamed == 1)
            notices << QStringLiteral("%1: a file whose name is not UTF-8 can't be read.")
                           .arg(calendar.title);
        else if (misnamed > 1)
            notices << QStringLiteral("%1: %2 files whose names are not UTF-8 can't be read.")
                           .arg(calendar.title)
                           .arg(misnamed);
    }
    // One sentence for each limit, however many files it left out.
    const auto skipped = [&notices](const QStringList& names, const QString& why) {
        if (names.size() == 1)
            notices << QStringLiteral("%1 was skipped: %2").arg(names.first(), why);
        else if (names.size() == 2)
            notices
                << QStringLiteral("%1 and one more file were skipped: %2").arg(names.first(), why);
        else if (names.size() > 2)
            notices << QStringLiteral("%1 and %2 more files were skipped: %3")
                           .arg(names.first())
                           .arg(names.size() - 1)
                           .arg(why);
    };
    skipped(pastBytes, QStringLiteral("the calendars together are larger than %1 MB.")
                           .arg(maximumTotalBytes / (1024 * 1024)));
    skipped(pastOccurrences,
            QStringLiteral("the calendars together hold more than %L1 events in this time.")
                .arg(maximumTotalOccurrences));
    if (unread > 0)
        notices << QStringLiteral("%1 calendar file(s) not read this time: reading all the "
                                  "calendars took too long.")
                       .arg(unread);
    for (const QString& folder : misnamedFolders())
        notices << QStringLiteral("%1 holds a calendar folder whose name is not UTF-8; it can't "
                                  "be read.")
                       .arg(folder);
    {
        const std::lock_guard guard(lock_);
        notices_ = notices;
    }
    return list;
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

QStringList VdirEventStore::readNotices() const
{
    const std::lock_guard guard(lock_);
    return notices_;
}

std::optional<EventStoreEvent> VdirEventStore::event(const QString& identifier) const
{
    const auto key = vdir::keyOf(identifier);
    if (!key)
        return std::nullopt;
    const auto file = files_.parsed(key->path);
    if (!file || !file->root)
        return std::nullopt;
    const std::lock_guard guard(file->use);
    return VdirOccurrences::masterEvent(file->root.get(), key->path, key->uid, zone_);
}

std::optional<QString> VdirEventStore::save(const EventStoreEvent& event, EventStoreSpan span)
{
    const std::optional<EventWriteError> error = writer_.save(event, span, roots_);
    wantsRoom_ = error && error->isStorageFull();
    // Read afresh after any write of ours, even one the size and time would not tell.
    if (const auto key = vdir::keyOf(event.identifier))
        files_.forget(key->path);
    // A new event may have made its calendar's folder (and the root): watched from now on, so
    // that what another program adds there is read at once.
    if (event.identifier.isEmpty() || event.calendarIdentifier)
        watcher_.refresh();
    return error ? std::optional(error->text()) : std::nullopt;
}

std::optional<QString> VdirEventStore::remove(const EventStoreEvent& event, EventStoreSpan span)
{
    const std::optional<EventWriteError> error = writer_.remove(event, span);
    wantsRoom_ = error && error->isStorageFull();
    if (const auto key = vdir::keyOf(event.identifier))
        files_.forget(key->path);
    return error ? std::optional(error->text()) : std::nullopt;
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

std::optional<QString> VdirEventStore::removeCalendar(const QString& identifier)
{
    const auto known = calendar(identifier);
    if (!known)
        return QStringLiteral("There is no such calendar.");
    if (!QDir(identifier).removeRecursively())
        return QStringLiteral("Couldn't remove the calendar's folder.");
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
