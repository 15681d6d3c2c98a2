#include "Platform/linux/VdirEventStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Platform::linux_backend {

namespace {

std::optional<QString> readColor(const QString& folder)
{
    QFile file(folder + QStringLiteral("/color"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{6})(?:[0-9A-Fa-f]{2})?$"));
    const auto match = hex.match(QString::fromUtf8(file.read(64)).trimmed());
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

QList<EventStoreCalendar> VdirEventStore::calendars() const
{
    QList<EventStoreCalendar> list;
    for (const QString& root : roots()) {
        const QDir folder(root);
        const auto entries = folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().startsWith(QLatin1Char('.')))
                continue;
            const QString path = entry.absoluteFilePath();
            EventStoreCalendar calendar;
            calendar.identifier = path;
            QFile name(path + QStringLiteral("/displayname"));
            if (name.open(QIODevice::ReadOnly))
                calendar.title = QString::fromUtf8(name.read(256)).trimmed();
            if (calendar.title.isEmpty())
                calendar.title = entry.fileName();
            calendar.colorHex = readColor(path);
            calendar.allowsContentModifications = entry.isWritable();
            list << calendar;
        }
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
    const QPair<qint64, qint64> window{from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch()};
    for (const EventStoreCalendar& calendar : calendars()) {
        const QDir folder(calendar.identifier);
        for (const QString& name :
             folder.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name)) {
            if (name.startsWith(QLatin1Char('.')))
                continue;
            const QString path = folder.absoluteFilePath(name);
            const auto file = files_.parsed(path);
            if (!file || !file->root)
                continue;
            const std::lock_guard guard(file->use);
            if (!file->hasSeries) {
                VdirOccurrences::expandFile(file->root.get(), path, calendar.identifier, zone_,
                                            from, to, list);
                continue;
            }
            auto known = file->windows.constFind(window);
            if (known == file->windows.constEnd()) {
                QList<EventStoreEvent> expanded;
                VdirOccurrences::expandFile(file->root.get(), path, calendar.identifier, zone_,
                                            from, to, expanded);
                if (file->windows.size() >= cachedWindowsPerFile)
                    file->windows.clear();
                known = file->windows.insert(window, expanded);
            }
            list += *known;
        }
    }
    return list;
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
    const std::optional<QString> error = writer_.save(event, span, roots_);
    // Read afresh after any write of ours, even one the size and time would not tell.
    if (const auto key = vdir::keyOf(event.identifier))
        files_.forget(key->path);
    return error;
}

std::optional<QString> VdirEventStore::remove(const EventStoreEvent& event, EventStoreSpan span)
{
    const std::optional<QString> error = writer_.remove(event, span);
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
