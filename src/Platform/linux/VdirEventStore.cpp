#include "Platform/linux/VdirEventStore.h"

#include "FileKit/AtomicFile.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <libical/ical.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::linux_backend {

namespace {

const QString logCategory = QStringLiteral("calendar-access");

void writeLog(const QString& message)
{
    if (Platform::installed().log)
        Platform::log().info(logCategory, message);
}

void logOnce(const QString& message)
{
    static std::mutex lock;
    static QSet<QString> said;
    {
        const std::lock_guard guard(lock);
        if (said.contains(message))
            return;
        said.insert(message);
    }
    // The log belongs to the main thread; a read on another hands its line over.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        QMetaObject::invokeMethod(
            app, [message] { writeLog(message); }, Qt::QueuedConnection);
    else
        writeLog(message);
}

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

const QString sharedFileMessage =
    QStringLiteral("This event shares its file with other events, so Tolvane leaves it as it is.");
const QString goneMessage = QStringLiteral("The event no longer exists.");

// An event's identifier is its file's path, "#", and its UID.
struct EventKey {
    QString path;
    QString uid;
};

std::optional<EventKey> keyOf(const QString& identifier)
{
    const qsizetype mark = identifier.indexOf(QLatin1String(".ics#"));
    if (mark < 0)
        return std::nullopt;
    return EventKey{identifier.left(mark + 4), identifier.mid(mark + 5)};
}

QString identifierOf(const QString& path, const QString& uid)
{
    return path + QLatin1Char('#') + uid;
}

QString text(const char* value)
{
    return value ? QString::fromUtf8(value) : QString();
}

std::optional<QString> optionalText(const char* value)
{
    if (!value || !*value)
        return std::nullopt;
    return QString::fromUtf8(value);
}

// The zone a date-time property names: the file's own VTIMEZONE, else the system's zone of
// that name. A zone that neither knows leaves the time floating, read in the user's zone.
icaltimetype zonedTime(icalproperty* property, icaltimetype time, icalcomponent* root)
{
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!parameter || time.is_date)
        return time;
    const char* tzid = icalparameter_get_tzid(parameter);
    if (!tzid)
        return time;
    icaltimezone* zone = icalcomponent_get_timezone(root, tzid);
    if (!zone)
        zone = icaltimezone_get_builtin_timezone(tzid);
    if (!zone) {
        logOnce(QStringLiteral("unknown time zone %1: read in the user's zone")
                    .arg(QString::fromUtf8(tzid)));
    }
    time.zone = zone;
    return time;
}

int offsetAt(icaltimezone* zone, qint64 utcSeconds)
{
    icaltimetype utc = icaltime_from_timet_with_zone(static_cast<time_t>(utcSeconds), 0,
                                                     icaltimezone_get_utc_timezone());
    int isDaylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone, &utc, &isDaylight);
}

// The instant a wall-clock time names in `zone`, read as RFC 5545 reads it: a time the clocks
// skip takes the offset in force before the gap (02:30 on a spring-forward night is 03:30 of
// the new offset), and a time they pass twice is the first of the two. libical's own reading
// takes the offset after a gap, which puts 02:15 an hour early, at 01:15.
QDateTime instantOfWallTime(const icaltimetype& wall, icaltimezone* zone)
{
    const qint64 asUtc = QDateTime(QDate(wall.year, wall.month, wall.day),
                                   QTime(wall.hour, wall.minute, wall.second), QTimeZone::utc())
                             .toSecsSinceEpoch();
    // No zone changes its offset twice within a day, so these are the offsets on either side
    // of whatever change lies near this time.
    const int before = offsetAt(zone, asUtc - 86400);
    const int after = offsetAt(zone, asUtc + 86400);
    std::optional<qint64> earliest;
    for (const int offset : {before, after}) {
        const qint64 candidate = asUtc - offset;
        if (offsetAt(zone, candidate) == offset && (!earliest || candidate < *earliest))
            earliest = candidate;
    }
    return QDateTime::fromSecsSinceEpoch(earliest.value_or(asUtc - before), QTimeZone::utc());
}

// The wall-clock time `instant` shows in `zone`, with no zone attached: what a rule is
// stepped through so that each occurrence's hour comes from the rule alone.
icaltimetype wallTimeIn(const QDateTime& instant, icaltimezone* zone)
{
    icaltimetype time =
        icaltime_from_timet_with_zone(static_cast<time_t>(instant.toSecsSinceEpoch()), 0, zone);
    time.zone = nullptr;
    return time;
}

QDateTime toQt(icaltimetype time, const QTimeZone& userZone)
{
    if (icaltime_is_null_time(time))
        return {};
    const QDate day(time.year, time.month, time.day);
    if (time.is_date)
        return QDateTime(day, QTime(0, 0), userZone);
    const QTime clock(time.hour, time.minute, time.second);
    if (icaltime_is_utc(time))
        return QDateTime(day, clock, QTimeZone::utc());
    if (time.zone)
        return instantOfWallTime(time, const_cast<icaltimezone*>(time.zone));
    return QDateTime(day, clock, userZone);
}

// `instant` as a value of a date-time property in `zone` (none: UTC); a date for all-day ones.
icaltimetype fromQt(const QDateTime& instant, bool isDate, const QTimeZone& userZone,
                    icaltimezone* zone)
{
    if (isDate) {
        const QDate day = instant.toTimeZone(userZone).date();
        icaltimetype time = icaltime_null_date();
        time.year = day.year();
        time.month = day.month();
        time.day = day.day();
        time.is_date = 1;
        return time;
    }
    icaltimezone* target = zone ? zone : icaltimezone_get_utc_timezone();
    icaltimetype time =
        icaltime_from_timet_with_zone(static_cast<time_t>(instant.toSecsSinceEpoch()), 0, target);
    // The wall time comes back in `target` but marked as UTC; say which zone it is read in.
    time.zone = target;
    return time;
}

icalproperty* first(icalcomponent* component, icalproperty_kind kind)
{
    return icalcomponent_get_first_property(component, kind);
}

icaltimetype propertyTime(icalcomponent* event, icalproperty_kind kind, icalcomponent* root)
{
    icalproperty* property = first(event, kind);
    if (!property)
        return icaltime_null_time();
    return zonedTime(property, icalproperty_get_datetime_with_component(property, nullptr), root);
}

// Collected first: libical keeps one property cursor per component, which any other look-up
// of that component's properties moves.
QList<icalproperty*> propertiesOf(icalcomponent* component, icalproperty_kind kind)
{
    QList<icalproperty*> list;
    for (icalproperty* p = icalcomponent_get_first_property(component, kind); p;
         p = icalcomponent_get_next_property(component, kind))
        list << p;
    return list;
}

bool repeats(icalcomponent* event)
{
    return first(event, ICAL_RRULE_PROPERTY) || first(event, ICAL_RDATE_PROPERTY);
}

QList<icalcomponent*> eventsOf(icalcomponent* root)
{
    QList<icalcomponent*> list;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT))
        list << c;
    return list;
}

EventStoreFrequency frequencyOf(icalrecurrencetype_frequency frequency)
{
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
        return EventStoreFrequency::secondly;
    case ICAL_MINUTELY_RECURRENCE:
        return EventStoreFrequency::minutely;
    case ICAL_HOURLY_RECURRENCE:
        return EventStoreFrequency::hourly;
    case ICAL_WEEKLY_RECURRENCE:
        return EventStoreFrequency::weekly;
    case ICAL_MONTHLY_RECURRENCE:
        return EventStoreFrequency::monthly;
    case ICAL_YEARLY_RECURRENCE:
        return EventStoreFrequency::yearly;
    default:
        return EventStoreFrequency::daily;
    }
}

icalrecurrencetype_frequency icalFrequency(EventStoreFrequency frequency)
{
    switch (frequency) {
    case EventStoreFrequency::secondly:
        return ICAL_SECONDLY_RECURRENCE;
    case EventStoreFrequency::minutely:
        return ICAL_MINUTELY_RECURRENCE;
    case EventStoreFrequency::hourly:
        return ICAL_HOURLY_RECURRENCE;
    case EventStoreFrequency::daily:
        return ICAL_DAILY_RECURRENCE;
    case EventStoreFrequency::weekly:
        return ICAL_WEEKLY_RECURRENCE;
    case EventStoreFrequency::monthly:
        return ICAL_MONTHLY_RECURRENCE;
    case EventStoreFrequency::yearly:
        return ICAL_YEARLY_RECURRENCE;
    }
    return ICAL_WEEKLY_RECURRENCE;
}

QList<EventStoreRecurrenceRule> rulesOf(icalcomponent* event)
{
    QList<EventStoreRecurrenceRule> rules;
    for (icalproperty* p : propertiesOf(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        EventStoreRecurrenceRule converted;
        converted.frequency = frequencyOf(rule.freq);
        converted.interval = std::max<int>(1, rule.interval);
        if (rule.count > 0)
            converted.occurrenceCount = rule.count;
        rules << converted;
    }
    return rules;
}

QList<EventStoreAlarm> alarmsOf(icalcomponent* event, const QTimeZone& userZone)
{
    QList<EventStoreAlarm> alarms;
    for (icalcomponent* a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        icalproperty* trigger = first(a, ICAL_TRIGGER_PROPERTY);
        if (!trigger)
            continue;
        const icaltriggertype value = icalproperty_get_trigger(trigger);
        EventStoreAlarm alarm;
        if (!icaltime_is_null_time(value.time))
            alarm.absoluteDate = toQt(value.time, userZone);
        else
            alarm.relativeOffset = icaldurationtype_as_int(value.duration);
        alarms << alarm;
    }
    return alarms;
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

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

QString saveError(int error)
{
    return QStringLiteral("Couldn't save the event: %1.")
        .arg(QString::fromLocal8Bit(std::strerror(error ? error : EIO)));
}

// True for a temporary file an earlier write of ours left in a calendar folder: one the safe
// helper names, or the fixed ".NAME.tmp" that older versions used, of an event or a calendar's
// name.
bool isLeftoverTemporary(const QString& entry)
{
    QString destination = FileKit::destinationOfTemporary(entry);
    if (destination.isEmpty() && entry.startsWith(QLatin1Char('.')) &&
        entry.endsWith(QLatin1String(FileKit::temporarySuffix)))
        destination = entry.mid(1, entry.size() - 1 - qsizetype(qstrlen(FileKit::temporarySuffix)));
    return destination.endsWith(QLatin1String(".ics")) ||
           destination == QLatin1String("displayname");
}

// A write killed before its rename leaves its temporary behind; the next save in the folder
// clears them all away.
void removeLeftoverTemporaries(const QString& folder)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& entry : entries) {
        if (isLeftoverTemporary(entry))
            ::unlink(QFile::encodeName(folder + QLatin1Char('/') + entry).constData());
    }
}

// Replaces the file `path` names with `bytes` in one step (FileKit's replace, which keeps its
// mode and owner); a link's target is replaced, so the link stays a link. A file that is not a
// regular file or that we may not write is refused and left as it is.
std::optional<QString> writeAtomically(const QString& path, const QByteArray& bytes)
{
    QString target = path;
    struct stat existing {};
    if (::lstat(QFile::encodeName(path).constData(), &existing) == 0) {
        if (S_ISLNK(existing.st_mode)) {
            target = QFileInfo(path).canonicalFilePath();
            if (target.isEmpty())
                return QStringLiteral("The event's file is a link to nothing, so Tolvane leaves "
                                      "it as it is.");
        }
        if (::stat(QFile::encodeName(target).constData(), &existing) != 0)
            return saveError(errno);
        if (!S_ISREG(existing.st_mode))
            return QStringLiteral("The event's file is not a regular file, so Tolvane leaves it "
                                  "as it is.");
        // A file without any write permission is read-only even to the superuser.
        if ((existing.st_mode & 0222) == 0 ||
            ::access(QFile::encodeName(target).constData(), W_OK) != 0)
            return QStringLiteral("The event's file is read-only, so Tolvane leaves it as it is.");
    }
    removeLeftoverTemporaries(QFileInfo(target).absolutePath());
    const FileKit::WriteResult written = FileKit::replace(target, bytes);
    switch (written.status) {
    case FileKit::WriteStatus::written:
        return std::nullopt;
    case FileKit::WriteStatus::ownerNotKept:
        return QStringLiteral("Tolvane can't give the new event file the owner of the old one, so "
                              "it leaves the event as it is.");
    case FileKit::WriteStatus::link:
    case FileKit::WriteStatus::notRegular:
        // Swapped in since the look above.
        return QStringLiteral("The event's file is not a regular file, so Tolvane leaves it as "
                              "it is.");
    case FileKit::WriteStatus::failed:
        break;
    }
    return saveError(written.systemError);
}

QByteArray serialize(icalcomponent* root)
{
    char* text = icalcomponent_as_ical_string_r(root);
    QByteArray bytes(text);
    std::free(text);
    return bytes;
}

// The file as it is on disk now, for a write.
struct OpenFile {
    Component root;
    std::optional<QString> error;
};

OpenFile openForWriting(const QString& path, const QString& uid)
{
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > VdirEventStore::maximumFileSize ||
        !file.open(QIODevice::ReadOnly))
        return {nullptr, goneMessage};
    Component root(icalparser_parse_string(file.readAll().constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return {nullptr, QStringLiteral("The event's file can no longer be read.")};
    bool found = false;
    for (icalcomponent* event : eventsOf(root.get())) {
        if (text(icalcomponent_get_uid(event)) != uid)
            return {nullptr, sharedFileMessage};
        found = true;
    }
    if (!found)
        return {nullptr, goneMessage};
    return {std::move(root), std::nullopt};
}

icalcomponent* masterOf(icalcomponent* root)
{
    for (icalcomponent* event : eventsOf(root)) {
        if (!first(event, ICAL_RECURRENCEID_PROPERTY))
            return event;
    }
    return nullptr;
}

// The zone the master's start names, for the values written beside it.
icaltimezone* masterZone(icalcomponent* master, icalcomponent* root)
{
    return const_cast<icaltimezone*>(propertyTime(master, ICAL_DTSTART_PROPERTY, root).zone);
}

void replaceProperty(icalcomponent* event, icalproperty_kind kind, icalproperty* property)
{
    while (icalproperty* old = first(event, kind)) {
        icalcomponent_remove_property(event, old);
        icalproperty_free(old);
    }
    if (property)
        icalcomponent_add_property(event, property);
}

icalproperty* timeProperty(icalproperty_kind kind, icaltimetype time)
{
    icalproperty* property = icalproperty_new(kind);
    icalproperty_set_value(property,
                           time.is_date ? icalvalue_new_date(time) : icalvalue_new_datetime(time));
    if (!time.is_date && time.zone && !icaltime_is_utc(time)) {
        icalproperty_add_parameter(
            property, icalparameter_new_tzid(icaltimezone_get_tzid(
                          const_cast<icaltimezone*>(static_cast<const icaltimezone*>(time.zone)))));
    }
    if (time.is_date)
        icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_DATE));
    return property;
}

void setText(icalcomponent* event, icalproperty_kind kind, const std::optional<QString>& value)
{
    icalproperty* property = nullptr;
    if (value && !value->isEmpty()) {
        property = icalproperty_new(kind);
        icalproperty_set_value(property, icalvalue_new_text(value->toUtf8().constData()));
    }
    replaceProperty(event, kind, property);
}

void setAlarms(icalcomponent* event, const QList<EventStoreAlarm>& alarms, icaltimezone* zone,
               const QTimeZone& userZone)
{
    while (icalcomponent* old = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT)) {
        icalcomponent_remove_component(event, old);
        icalcomponent_free(old);
    }
    for (const EventStoreAlarm& alarm : alarms) {
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_null_duration();
        if (alarm.absoluteDate)
            trigger.time = fromQt(*alarm.absoluteDate, false, userZone, nullptr);
        else
            trigger.duration = icaldurationtype_from_int(int(alarm.relativeOffset.value_or(0)));
        icalcomponent* valarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(valarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(valarm, icalproperty_new_description("Reminder"));
        icalcomponent_add_property(valarm, icalproperty_new_trigger(trigger));
        icalcomponent_add_component(event, valarm);
    }
    (void)zone;
}

void setRules(icalcomponent* event, const QList<EventStoreRecurrenceRule>& rules)
{
    replaceProperty(event, ICAL_RRULE_PROPERTY, nullptr);
    for (const EventStoreRecurrenceRule& rule : rules) {
        icalrecurrencetype recurrence;
        icalrecurrencetype_clear(&recurrence);
        recurrence.freq = icalFrequency(rule.frequency);
        recurrence.interval = short(std::max(1, rule.interval));
        recurrence.count = rule.occurrenceCount.value_or(0);
        icalcomponent_add_property(event, icalproperty_new_rrule(recurrence));
    }
}

// Title, times, place, notes and alarms of `values` into `event`; everything else the file
// holds stays as it was.
void setFields(icalcomponent* event, const EventStoreEvent& values, icaltimezone* zone,
               const QTimeZone& userZone)
{
    setText(event, ICAL_SUMMARY_PROPERTY, values.title);
    replaceProperty(
        event, ICAL_DTSTART_PROPERTY,
        timeProperty(ICAL_DTSTART_PROPERTY, fromQt(values.start, values.isAllDay, userZone, zone)));
    replaceProperty(event, ICAL_DURATION_PROPERTY, nullptr);
    replaceProperty(
        event, ICAL_DTEND_PROPERTY,
        timeProperty(ICAL_DTEND_PROPERTY, fromQt(values.end, values.isAllDay, userZone, zone)));
    setText(event, ICAL_LOCATION_PROPERTY, values.location);
    setText(event, ICAL_DESCRIPTION_PROPERTY, values.notes);
    setAlarms(event, values.alarms, zone, userZone);
    replaceProperty(
        event, ICAL_DTSTAMP_PROPERTY,
        icalproperty_new_dtstamp(icaltime_current_time_with_zone(icaltimezone_get_utc_timezone())));
}

// Ends a series just before `occurrence`, dropping the changed occurrences from there on.
void endSeriesBefore(icalcomponent* root, icalcomponent* master, const QDateTime& occurrence,
                     const QTimeZone& userZone)
{
    for (icalproperty* p : propertiesOf(master, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        rule.count = 0;
        rule.until =
            icaltime_from_timet_with_zone(static_cast<time_t>(occurrence.toSecsSinceEpoch() - 1), 0,
                                          icaltimezone_get_utc_timezone());
        const icaltimetype start = propertyTime(master, ICAL_DTSTART_PROPERTY, root);
        if (start.is_date) {
            rule.until = fromQt(occurrence.addDays(-1), true, userZone, nullptr);
        }
        icalproperty_set_rrule(p, rule);
    }
    QList<icalproperty*> laterDates;
    for (icalproperty* p : propertiesOf(master, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        if (toQt(zonedTime(p, value.time, root), userZone) >= occurrence)
            laterDates << p;
    }
    for (icalproperty* p : laterDates) {
        icalcomponent_remove_property(master, p);
        icalproperty_free(p);
    }
    for (icalcomponent* event : eventsOf(root)) {
        icalproperty* id = first(event, ICAL_RECURRENCEID_PROPERTY);
        if (id &&
            toQt(zonedTime(id, icalproperty_get_recurrenceid(id), root), userZone) >= occurrence) {
            icalcomponent_remove_component(root, event);
            icalcomponent_free(event);
        }
    }
}

icalcomponent* overrideFor(icalcomponent* root, const QDateTime& occurrence,
                           const QTimeZone& userZone)
{
    for (icalcomponent* event : eventsOf(root)) {
        icalproperty* id = first(event, ICAL_RECURRENCEID_PROPERTY);
        if (id &&
            toQt(zonedTime(id, icalproperty_get_recurrenceid(id), root), userZone) == occurrence)
            return event;
    }
    return nullptr;
}

// A new calendar file holding one event, its zone's definition included.
Component newCalendar(const QTimeZone& userZone, icaltimezone** zone)
{
    Component root(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(root.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(root.get(), icalproperty_new_prodid("-//Tolvane//Calendar//EN"));
    *zone = icaltimezone_get_builtin_timezone(userZone.id().constData());
    if (*zone) {
        if (icalcomponent* definition = icaltimezone_get_component(*zone))
            icalcomponent_add_component(root.get(), icalcomponent_new_clone(definition));
    }
    return root;
}

QString newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

struct VdirEventStore::ParsedFile {
    qint64 size = 0;
    QDateTime modified;
    Component root; // null when the file does not parse
    // Held while `root` is read: libical moves a component's cursors even to read it.
    mutable std::mutex use;
    // Whether it holds a repeating event: only then is its expansion worth keeping.
    bool hasSeries = false;
    // The file's occurrences of each window asked for, by the window's bounds in ms.
    mutable QHash<QPair<qint64, qint64>, QList<EventStoreEvent>> windows;
};

VdirEventStore::VdirEventStore(QTimeZone zone) : zone_(std::move(zone))
{
    settle_.setSingleShot(true);
    settle_.setInterval(500);
    connect(&settle_, &QTimer::timeout, this, [this] {
        watchFolders();
        if (changeHandler_)
            changeHandler_();
    });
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

std::shared_ptr<const VdirEventStore::ParsedFile> VdirEventStore::parsed(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maximumFileSize) {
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
    auto file = std::make_shared<ParsedFile>();
    file->size = info.size();
    file->modified = info.lastModified();
    QFile source(path);
    if (source.open(QIODevice::ReadOnly)) {
        file->root.reset(icalparser_parse_string(source.read(maximumFileSize).constData()));
        if (file->root && icalcomponent_isa(file->root.get()) != ICAL_VCALENDAR_COMPONENT)
            file->root.reset();
    }
    if (file->root) {
        const QList<icalcomponent*> events = eventsOf(file->root.get());
        file->hasSeries = std::any_of(events.begin(), events.end(), repeats);
    } else {
        logOnce(QStringLiteral("skipped %1 (%2 bytes): not a calendar file")
                    .arg(info.fileName())
                    .arg(info.size()));
    }
    const std::lock_guard guard(lock_);
    cache_.insert(path, file);
    return file;
}

namespace {

struct Expansion {
    const QString& path;
    const QString& calendarID;
    const QTimeZone& zone;
    const QDateTime& from;
    const QDateTime& to;
    QList<EventStoreEvent>& out;
};

EventStoreEvent convert(icalcomponent* event, icalcomponent* master, const Expansion& e,
                        const QDateTime& start, const QDateTime& end, bool isAllDay,
                        const QDateTime& occurrence)
{
    EventStoreEvent converted;
    converted.identifier = identifierOf(e.path, text(icalcomponent_get_uid(event)));
    converted.title = text(icalcomponent_get_summary(event));
    converted.start = start;
    converted.end = end;
    converted.isAllDay = isAllDay;
    converted.calendarIdentifier = e.calendarID;
    converted.location = optionalText(icalcomponent_get_location(event));
    converted.notes = optionalText(icalcomponent_get_description(event));
    if (icalproperty* url = first(event, ICAL_URL_PROPERTY)) {
        const QUrl link(text(icalproperty_get_url(url)));
        if (link.isValid() && !link.isEmpty())
            converted.url = link;
    }
    converted.recurrenceRules = rulesOf(master ? master : event);
    converted.isDetached = event != master && master;
    converted.alarms = alarmsOf(event, e.zone);
    converted.occurrenceDate = occurrence;
    return converted;
}

// Start, end and all-day flag of one VEVENT as written.
struct Span {
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    qint64 seconds = 0; // timed length
    qint64 days = 0;    // all-day length
};

Span spanOf(icalcomponent* event, icalcomponent* root, const QTimeZone& zone)
{
    Span span;
    const icaltimetype start = propertyTime(event, ICAL_DTSTART_PROPERTY, root);
    span.isAllDay = start.is_date;
    span.start = toQt(start, zone);
    icaltimetype end = propertyTime(event, ICAL_DTEND_PROPERTY, root);
    if (!icaltime_is_null_time(end)) {
        span.end = toQt(end, zone);
    } else if (icalproperty* d = first(event, ICAL_DURATION_PROPERTY)) {
        span.end = span.start.addSecs(icaldurationtype_as_int(icalproperty_get_duration(d)));
    } else {
        span.end = span.isAllDay ? span.start.addDays(1) : span.start;
    }
    if (span.end < span.start)
        span.end = span.start;
    span.seconds = span.start.secsTo(span.end);
    span.days = span.start.toTimeZone(zone).date().daysTo(span.end.toTimeZone(zone).date());
    return span;
}

bool overlaps(const QDateTime& start, const QDateTime& end, const QDateTime& from,
              const QDateTime& to)
{
    // A zero-length event at the range's start still counts.
    return start < to && (end > from || (start == end && start >= from));
}

// The occurrence start an override stands for.
QDateTime recurrenceIdOf(icalcomponent* override, icalcomponent* root, const QTimeZone& zone)
{
    icalproperty* id = first(override, ICAL_RECURRENCEID_PROPERTY);
    return toQt(zonedTime(id, icalproperty_get_recurrenceid(id), root), zone);
}

// An override whose RECURRENCE-ID says RANGE=THISANDFUTURE changes its own occurrence and
// every later one of the series.
bool changesLaterOccurrences(icalcomponent* override)
{
    icalproperty* id = first(override, ICAL_RECURRENCEID_PROPERTY);
    icalparameter* range =
        id ? icalproperty_get_first_parameter(id, ICAL_RANGE_PARAMETER) : nullptr;
    return range && icalparameter_get_range(range) == ICAL_RANGE_THISANDFUTURE;
}

// Occurrences of these rules are close together, so a window far from the series' start is
// reached by setting the iterator's start instead of stepping through every one before it.
bool isSubDaily(icalrecurrencetype_frequency frequency)
{
    return frequency == ICAL_SECONDLY_RECURRENCE || frequency == ICAL_MINUTELY_RECURRENCE ||
           frequency == ICAL_HOURLY_RECURRENCE;
}

// `instant` in the representation of `like` (its zone, or floating in the user's zone).
icaltimetype sameKindOfTime(const QDateTime& instant, icaltimetype like, const QTimeZone& userZone)
{
    if (like.zone) {
        icaltimezone* zone = const_cast<icaltimezone*>(like.zone);
        icaltimetype time =
            icaltime_from_timet_with_zone(static_cast<time_t>(instant.toSecsSinceEpoch()), 0, zone);
        time.zone = zone;
        return time;
    }
    const QDateTime wall = instant.toTimeZone(userZone);
    icaltimetype time = icaltime_null_time();
    time.year = wall.date().year();
    time.month = wall.date().month();
    time.day = wall.date().day();
    time.hour = wall.time().hour();
    time.minute = wall.time().minute();
    time.second = wall.time().second();
    return time;
}

// One start the series gives, with its own end when an RDATE period names one.
struct SeriesStart {
    QDateTime at;
    QDateTime end; // invalid: the series' own length
};

// The changes a THISANDFUTURE override makes to the occurrences after its own.
struct LaterChange {
    QDateTime from; // the overridden occurrence; later ones follow it
    icalcomponent* component = nullptr;
    qint64 shift = 0; // seconds the start moves
    Span span;
};

void expandSeries(icalcomponent* root, icalcomponent* master,
                  const QList<icalcomponent*>& overrides, const Expansion& e)
{
    const Span span = spanOf(master, root, e.zone);
    const icaltimetype start = propertyTime(master, ICAL_DTSTART_PROPERTY, root);

    QSet<qint64> skipped;
    for (icalproperty* p : propertiesOf(master, ICAL_EXDATE_PROPERTY))
        skipped.insert(
            toQt(zonedTime(p, icalproperty_get_exdate(p), root), e.zone).toSecsSinceEpoch());
    QList<LaterChange> later;
    for (icalcomponent* o : overrides) {
        const QDateTime id = recurrenceIdOf(o, root, e.zone);
        skipped.insert(id.toSecsSinceEpoch());
        if (changesLaterOccurrences(o)) {
            const Span changed = spanOf(o, root, e.zone);
            later << LaterChange{id, o, id.secsTo(changed.start), changed};
        }
    }
    std::sort(later.begin(), later.end(),
              [](const LaterChange& a, const LaterChange& b) { return a.from < b.from; });

    // How far before the window an occurrence may start and still reach into it, and how far
    // after it one may start that a change moves back into it.
    qint64 reach = span.isAllDay ? (span.days + 1) * 86400 : span.seconds;
    qint64 pullBack = 0;
    for (const LaterChange& change : later) {
        const qint64 length =
            change.span.isAllDay ? (change.span.days + 1) * 86400 : change.span.seconds;
        reach = std::max(reach, length + std::max<qint64>(0, change.shift));
        pullBack = std::max(pullBack, -change.shift);
    }
    const QDateTime seek = e.from.addSecs(-reach);
    const QDateTime until = e.to.addSecs(pullBack);

    QList<SeriesStart> starts;
    if (icalproperty* rrule = first(master, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(rrule);
        // A series in a zone is stepped through on the wall clock, with no zone, and each
        // occurrence is placed in its zone on its own: libical's iterator, stepping a zoned
        // time, carries the hour that a clock change shifted on to every later occurrence.
        icaltimezone* zone = icaltime_is_utc(start) || start.is_date
                                 ? nullptr
                                 : const_cast<icaltimezone*>(start.zone);
        icaltimetype stepFrom = start;
        std::optional<QDateTime> lastAllowed;
        if (zone) {
            stepFrom.zone = nullptr;
            // An UNTIL in UTC names an instant, which a time with no zone cannot be held
            // against: it is checked here instead.
            if (!icaltime_is_null_time(rule.until) && !rule.until.is_date &&
                icaltime_is_utc(rule.until)) {
                lastAllowed = toQt(rule.until, e.zone);
                rule.until = icaltime_null_time();
            }
        }
        const auto place = [&](const icaltimetype& next) {
            return zone ? instantOfWallTime(next, zone) : toQt(next, e.zone);
        };
        if (icalrecur_iterator* it = icalrecur_iterator_new(rule, stepFrom)) {
            if (rule.count == 0 && isSubDaily(rule.freq) && seek > span.start)
                icalrecur_iterator_set_start(it, zone ? wallTimeIn(seek, zone)
                                                      : sameKindOfTime(seek, start, e.zone));
            // Bounded however the rule reads: a rule from long ago stops after this many steps,
            // and one that fills the window stops once the window has its share.
            qsizetype inWindow = 0;
            for (int step = 0; step < 20 * VdirEventStore::maximumOccurrences; ++step) {
                const icaltimetype next = icalrecur_iterator_next(it);
                if (icaltime_is_null_time(next))
                    break;
                const QDateTime occurrence = place(next);
                if (occurrence >= until || (lastAllowed && occurrence > *lastAllowed))
                    break;
                if (occurrence < seek)
                    continue;
                starts << SeriesStart{occurrence, {}};
                if (occurrence.addSecs(reach) > e.from &&
                    ++inWindow >= VdirEventStore::maximumOccurrences + skipped.size())
                    break;
            }
            icalrecur_iterator_free(it);
        }
    } else {
        starts << SeriesStart{span.start, {}};
    }
    for (icalproperty* p : propertiesOf(master, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(p);
        if (!icaltime_is_null_time(value.time)) {
            starts << SeriesStart{toQt(zonedTime(p, value.time, root), e.zone), {}};
            continue;
        }
        // A period keeps its own length: to its end, or for its duration.
        const QDateTime at = toQt(zonedTime(p, value.period.start, root), e.zone);
        QDateTime end;
        if (!icaltime_is_null_time(value.period.end))
            end = toQt(zonedTime(p, value.period.end, root), e.zone);
        else
            end = at.addSecs(icaldurationtype_as_int(value.period.duration));
        starts << SeriesStart{at, std::max(at, end)};
    }
    std::stable_sort(starts.begin(), starts.end(),
                     [](const SeriesStart& a, const SeriesStart& b) { return a.at < b.at; });
    starts.erase(
        std::unique(starts.begin(), starts.end(),
                    [](const SeriesStart& a, const SeriesStart& b) { return a.at == b.at; }),
        starts.end());

    int emitted = 0;
    for (const SeriesStart& occurrence : starts) {
        if (skipped.contains(occurrence.at.toSecsSinceEpoch()))
            continue;
        const auto change = std::find_if(later.rbegin(), later.rend(), [&](const LaterChange& c) {
            return c.from < occurrence.at;
        });
        if (change != later.rend()) {
            const QDateTime moved = occurrence.at.addSecs(change->shift);
            const QDateTime end = change->span.isAllDay
                                      ? moved.toTimeZone(e.zone).addDays(change->span.days)
                                      : moved.addSecs(change->span.seconds);
            if (!overlaps(moved, end, e.from, e.to))
                continue;
            EventStoreEvent converted = convert(change->component, master, e, moved, end,
                                                change->span.isAllDay, occurrence.at);
            converted.isDetached = true;
            e.out << converted;
        } else {
            QDateTime end = occurrence.end;
            if (!end.isValid())
                end = span.isAllDay ? occurrence.at.toTimeZone(e.zone).addDays(span.days)
                                    : occurrence.at.addSecs(span.seconds);
            if (!overlaps(occurrence.at, end, e.from, e.to))
                continue;
            e.out << convert(master, master, e, occurrence.at, end, span.isAllDay, occurrence.at);
        }
        if (++emitted >= VdirEventStore::maximumOccurrences)
            break;
    }
}

void expandFile(icalcomponent* root, const Expansion& e)
{
    QHash<QString, icalcomponent*> masters;
    QHash<QString, QList<icalcomponent*>> overrides;
    QStringList order;
    for (icalcomponent* event : eventsOf(root)) {
        const QString uid = text(icalcomponent_get_uid(event));
        if (!masters.contains(uid) && !overrides.contains(uid))
            order << uid;
        if (first(event, ICAL_RECURRENCEID_PROPERTY))
            overrides[uid] << event;
        else if (!masters.contains(uid))
            masters.insert(uid, event);
    }
    for (const QString& uid : order) {
        icalcomponent* master = masters.value(uid);
        const QList<icalcomponent*> changed = overrides.value(uid);
        if (master && repeats(master)) {
            expandSeries(root, master, changed, e);
        } else if (master) {
            const Span span = spanOf(master, root, e.zone);
            if (overlaps(span.start, span.end, e.from, e.to))
                e.out << convert(master, nullptr, e, span.start, span.end, span.isAllDay,
                                 span.start);
        }
        for (icalcomponent* o : changed) {
            const Span span = spanOf(o, root, e.zone);
            if (!overlaps(span.start, span.end, e.from, e.to))
                continue;
            const QDateTime occurrence = recurrenceIdOf(o, root, e.zone);
            EventStoreEvent converted =
                convert(o, master, e, span.start, span.end, span.isAllDay, occurrence);
            converted.isDetached = true;
            e.out << converted;
        }
    }
}

} // namespace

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
            const auto file = parsed(path);
            if (!file || !file->root)
                continue;
            const std::lock_guard guard(file->use);
            if (!file->hasSeries) {
                expandFile(file->root.get(),
                           Expansion{path, calendar.identifier, zone_, from, to, list});
                continue;
            }
            auto known = file->windows.constFind(window);
            if (known == file->windows.constEnd()) {
                QList<EventStoreEvent> expanded;
                expandFile(file->root.get(),
                           Expansion{path, calendar.identifier, zone_, from, to, expanded});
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
    const auto key = keyOf(identifier);
    if (!key)
        return std::nullopt;
    const auto file = parsed(key->path);
    if (!file || !file->root)
        return std::nullopt;
    const std::lock_guard guard(file->use);
    for (icalcomponent* e : eventsOf(file->root.get())) {
        if (text(icalcomponent_get_uid(e)) != key->uid || first(e, ICAL_RECURRENCEID_PROPERTY))
            continue;
        const Span span = spanOf(e, file->root.get(), zone_);
        QList<EventStoreEvent> one;
        const QString folder = folderOf(key->path);
        return convert(e, repeats(e) ? e : nullptr,
                       Expansion{key->path, folder, zone_, span.start, span.end, one}, span.start,
                       span.end, span.isAllDay, span.start);
    }
    return std::nullopt;
}

std::optional<QString> VdirEventStore::save(const EventStoreEvent& event, EventStoreSpan span)
{
    // A new event: its own file in the named calendar, or in the default one.
    if (event.identifier.isEmpty()) {
        std::optional<QString> folder;
        if (event.calendarIdentifier) {
            const auto named = calendar(*event.calendarIdentifier);
            if (named && named->allowsContentModifications)
                folder = named->identifier;
        }
        if (!folder)
            folder = defaultCalendarForNewEvents();
        if (!folder) {
            if (roots_.isEmpty())
                return QStringLiteral("No calendar folder is set up.");
            const QString personal =
                QDir(roots_.first()).absoluteFilePath(QStringLiteral("Personal"));
            if (!QDir().mkpath(personal))
                return QStringLiteral("Couldn't make the calendar folder.");
            if (const auto error = writeAtomically(personal + QStringLiteral("/displayname"),
                                                   QByteArrayLiteral("Personal")))
                return error;
            folder = personal;
        }
        icaltimezone* zone = nullptr;
        Component root = newCalendar(zone_, &zone);
        icalcomponent* vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        const QString uid = newUid();
        icalcomponent_set_uid(vevent, uid.toUtf8().constData());
        setFields(vevent, event, zone, zone_);
        setRules(vevent, event.recurrenceRules);
        icalcomponent_add_component(root.get(), vevent);
        return writeAtomically(*folder + QLatin1Char('/') + uid + QStringLiteral(".ics"),
                               serialize(root.get()));
    }

    const auto key = keyOf(event.identifier);
    if (!key)
        return goneMessage;
    // Read afresh after any write of ours, even one the size and time would not tell.
    const auto forget = qScopeGuard([&] {
        const std::lock_guard guard(lock_);
        cache_.remove(key->path);
    });
    OpenFile file = openForWriting(key->path, key->uid);
    if (file.error)
        return file.error;
    icalcomponent* root = file.root.get();
    icalcomponent* master = masterOf(root);
    if (!master)
        return goneMessage;
    icaltimezone* zone = masterZone(master, root);
    const Span masterSpan = spanOf(master, root, zone_);
    const bool series = repeats(master);
    const bool fromFirst = event.occurrenceDate == masterSpan.start;

    if (!series || (span == EventStoreSpan::futureEvents && fromFirst)) {
        setFields(master, event, zone, zone_);
        const QString currentFolder = folderOf(key->path);
        if (event.calendarIdentifier && *event.calendarIdentifier != currentFolder) {
            const auto target = calendar(*event.calendarIdentifier);
            if (target && target->allowsContentModifications) {
                // The new file first: should anything fail, the event is still where it was.
                const QString moved =
                    target->identifier + QLatin1Char('/') + QFileInfo(key->path).fileName();
                if (QFileInfo::exists(moved))
                    return QStringLiteral("The other calendar already has an event of that name.");
                if (const auto error = writeAtomically(moved, serialize(root)))
                    return error;
                if (!QFile::remove(key->path))
                    return QStringLiteral("The event was copied but could not be removed here.");
                return std::nullopt;
            }
        }
        return writeAtomically(key->path, serialize(root));
    }

    if (span == EventStoreSpan::thisEvent) {
        icalcomponent* changed = overrideFor(root, event.occurrenceDate, zone_);
        if (!changed) {
            changed = icalcomponent_new_clone(master);
            for (icalproperty_kind kind :
                 {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY})
                replaceProperty(changed, kind, nullptr);
            icalcomponent_add_property(
                changed,
                timeProperty(ICAL_RECURRENCEID_PROPERTY,
                             fromQt(event.occurrenceDate, masterSpan.isAllDay, zone_, zone)));
            icalcomponent_add_component(root, changed);
        }
        setFields(changed, event, zone, zone_);
        return writeAtomically(key->path, serialize(root));
    }

    // This and later occurrences: the old series ends before this one, a new series begins.
    icaltimezone* newZone = nullptr;
    Component next = newCalendar(zone_, &newZone);
    icalcomponent* successor = icalcomponent_new_clone(master);
    replaceProperty(successor, ICAL_EXDATE_PROPERTY, nullptr);
    replaceProperty(successor, ICAL_RDATE_PROPERTY, nullptr);
    const QString uid = newUid();
    icalcomponent_set_uid(successor, uid.toUtf8().constData());
    setFields(successor, event, newZone, zone_);
    icalcomponent_add_component(next.get(), successor);
    endSeriesBefore(root, master, event.occurrenceDate, zone_);
    if (const auto error =
            writeAtomically(folderOf(key->path) + QLatin1Char('/') + uid + QStringLiteral(".ics"),
                            serialize(next.get())))
        return error;
    return writeAtomically(key->path, serialize(root));
}

std::optional<QString> VdirEventStore::remove(const EventStoreEvent& event, EventStoreSpan span)
{
    const auto key = keyOf(event.identifier);
    if (!key)
        return goneMessage;
    // Read afresh after any write of ours, even one the size and time would not tell.
    const auto forget = qScopeGuard([&] {
        const std::lock_guard guard(lock_);
        cache_.remove(key->path);
    });
    OpenFile file = openForWriting(key->path, key->uid);
    if (file.error)
        return file.error;
    icalcomponent* root = file.root.get();
    icalcomponent* master = masterOf(root);
    const bool series = master && repeats(master);
    const bool fromFirst = master && event.occurrenceDate == spanOf(master, root, zone_).start;
    if (!series || (span == EventStoreSpan::futureEvents && fromFirst)) {
        if (!QFile::remove(key->path))
            return QStringLiteral("Couldn't remove the event's file.");
        return std::nullopt;
    }
    if (span == EventStoreSpan::futureEvents) {
        endSeriesBefore(root, master, event.occurrenceDate, zone_);
        return writeAtomically(key->path, serialize(root));
    }
    if (icalcomponent* changed = overrideFor(root, event.occurrenceDate, zone_)) {
        icalcomponent_remove_component(root, changed);
        icalcomponent_free(changed);
    }
    const bool isDate = spanOf(master, root, zone_).isAllDay;
    icalcomponent_add_property(
        master, timeProperty(ICAL_EXDATE_PROPERTY, fromQt(event.occurrenceDate, isDate, zone_,
                                                          masterZone(master, root))));
    return writeAtomically(key->path, serialize(root));
}

std::optional<QString> VdirEventStore::makeLocalCalendar(const QString& title)
{
    if (roots_.isEmpty())
        return std::nullopt;
    const QString folder =
        QDir(roots_.first()).absoluteFilePath(QStringLiteral("tolvane-") + newUid().toLower());
    if (!QDir().mkpath(folder) ||
        writeAtomically(folder + QStringLiteral("/displayname"), title.toUtf8()))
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
        cache_.clear();
    }
    watchFolders();
}

void VdirEventStore::setChangeHandler(std::function<void()> handler)
{
    changeHandler_ = std::move(handler);
    watchFolders();
}

void VdirEventStore::watchFolders()
{
    if (!changeHandler_) {
        delete watcher_;
        watcher_ = nullptr;
        return;
    }
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        // A burst of changes (a sync tool writing many files) refreshes once.
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { settle_.start(); });
    }
    QStringList folders = roots_;
    for (const EventStoreCalendar& c : calendars())
        folders << c.identifier;
    const QStringList watched = watcher_->directories();
    if (!watched.isEmpty())
        watcher_->removePaths(watched);
    QStringList existing;
    for (const QString& f : folders) {
        if (QFileInfo(f).isDir())
            existing << f;
    }
    if (!existing.isEmpty())
        watcher_->addPaths(existing);
}

std::optional<QString> VdirEventStore::filePath(const QString& identifier) const
{
    const auto key = keyOf(identifier);
    if (!key || !QFileInfo(key->path).isFile())
        return std::nullopt;
    return key->path;
}

} // namespace Platform::linux_backend
