#include "Platform/linux/vdir/VdirEventWriter.h"

#include "FileKit/AtomicFile.h"
#include "FileKit/RegularFile.h"
#include "Platform/linux/vdir/VdirIcal.h"
#include "Platform/linux/vdir/VdirParsedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::linux_backend {

namespace vdir {
namespace {

using Kind = EventStoreWriteError::Kind;
constexpr EventStoreWriteError gone{Kind::gone};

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
// clears them all away. Every temporary's name begins with a dot: a folder of ten thousand
// events is walked by the system's own listing, its other names passed over at their first
// byte, where a listing of them all as names of ours held each save for tens of milliseconds.
void removeLeftoverTemporaries(const QString& folder)
{
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = ::opendir(encoded.constData());
    if (!dir)
        return;
    QByteArrayList leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.' || entry->d_type == DT_DIR)
            continue;
        const QByteArray name(entry->d_name);
        if (isLeftoverTemporary(QFile::decodeName(name)))
            leftovers << name;
    }
    ::closedir(dir);
    for (const QByteArray& name : std::as_const(leftovers)) {
        struct stat info {};
        const QByteArray path = encoded + '/' + name;
        // Anything but a folder, a link itself (never what it points to) included.
        if (::lstat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode))
            ::unlink(path.constData());
    }
}

// Every zone's definition comes from the library's built-in set, whose names carry the
// library's own prefix ("/freeassociation.sourceforge.net/Europe/Berlin"). Other calendar
// programs look the zone up by its name and skip the event when they do not know that form, so
// the file names each zone plainly, as the tz database does ("Europe/Berlin", "Etc/UTC"), with
// a definition of every zone it names beside it. Files written with the prefix are renamed
// this way on their next write; a definition the file came with is kept.
void usePlainZoneNames(icalcomponent* root)
{
    QSet<QByteArray> names;
    QList<icalcomponent*> definitions;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        definitions << c;
        if (icalproperty* tzid = first(c, ICAL_TZID_PROPERTY))
            names.insert(QByteArray(icalproperty_get_tzid(tzid)));
    }
    for (icalcomponent* definition : definitions) {
        icalproperty* tzid = first(definition, ICAL_TZID_PROPERTY);
        if (!tzid)
            continue;
        const QByteArray name(icalproperty_get_tzid(tzid));
        const QByteArray plain = plainZoneName(name.constData());
        if (plain == name)
            continue;
        if (names.contains(plain)) {
            // The plain name is defined already: one definition of the zone is enough.
            icalcomponent_remove_component(root, definition);
            icalcomponent_free(definition);
        } else {
            icalproperty_set_tzid(tzid, plain.constData());
            names.insert(plain);
        }
    }
    QList<QByteArray> named;
    const std::function<void(icalcomponent*)> rename = [&](icalcomponent* component) {
        for (icalproperty* p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY)) {
            icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
            if (!tzid)
                continue;
            const QByteArray name(icalparameter_get_tzid(tzid));
            const QByteArray plain = plainZoneName(name.constData());
            if (plain != name)
                icalparameter_set_tzid(tzid, plain.constData());
            if (!named.contains(plain))
                named << plain;
        }
        QList<icalcomponent*> children;
        for (icalcomponent* c = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
            children << c;
        for (icalcomponent* child : children) {
            if (icalcomponent_isa(child) != ICAL_VTIMEZONE_COMPONENT)
                rename(child);
        }
    };
    rename(root);
    for (const QByteArray& name : named) {
        if (names.contains(name))
            continue;
        icaltimezone* zone = systemZone(name.constData());
        icalcomponent* definition = zone ? icaltimezone_get_component(zone) : nullptr;
        if (!definition)
            continue;
        icalcomponent* copy = icalcomponent_new_clone(definition);
        if (icalproperty* tzid = first(copy, ICAL_TZID_PROPERTY))
            icalproperty_set_tzid(tzid, name.constData());
        icalcomponent_add_component(root, copy);
        names.insert(name);
    }
}

QByteArray serialize(icalcomponent* root)
{
    usePlainZoneNames(root);
    char* text = icalcomponent_as_ical_string_r(root);
    QByteArray bytes(text);
    std::free(text);
    return bytes;
}

// The file as it is on disk now, for a write.
struct OpenFile {
    Component root;
    std::optional<EventStoreWriteError> error;
};

OpenFile openForWriting(const QString& path, const QString& uid)
{
    const FileKit::ReadResult read =
        FileKit::read(path, {VdirParsedFiles::maximumFileSize, FileKit::Links::follow, false});
    if (!read.isLoaded())
        return {nullptr, gone};
    Component root(icalparser_parse_string(read.bytes.constData()));
    if (!root || icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT)
        return {nullptr, EventStoreWriteError{Kind::unreadable}};
    bool found = false;
    for (icalcomponent* event : eventsOf(root.get())) {
        if (text(icalcomponent_get_uid(event)) != uid)
            return {nullptr, EventStoreWriteError{Kind::sharedFile}};
        found = true;
    }
    if (!found)
        return {nullptr, gone};
    return {std::move(root), std::nullopt};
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
        const QByteArray tzid = plainZoneName(icaltimezone_get_tzid(
            const_cast<icaltimezone*>(static_cast<const icaltimezone*>(time.zone))));
        icalproperty_add_parameter(property, icalparameter_new_tzid(tzid.constData()));
    }
    if (time.is_date)
        icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_DATE));
    return property;
}

std::optional<QString> textOf(icalcomponent* event, icalproperty_kind kind)
{
    icalproperty* property = first(event, kind);
    icalvalue* value = property ? icalproperty_get_value(property) : nullptr;
    if (!value || icalvalue_isa(value) != ICAL_TEXT_VALUE)
        return std::nullopt;
    return optionalText(icalvalue_get_text(value));
}

void setText(icalcomponent* event, icalproperty_kind kind, const std::optional<QString>& value)
{
    const std::optional<QString> now = textOf(event, kind);
    // Unchanged, the property stays as the file had it, its parameters (a language, a link to
    // a richer form) with it.
    if (now.value_or(QString()) == value.value_or(QString()))
        return;
    icalproperty* property = nullptr;
    if (value && !value->isEmpty()) {
        property = icalproperty_new(kind);
        icalproperty_set_value(property, icalvalue_new_text(value->toUtf8().constData()));
    }
    replaceProperty(event, kind, property);
}

std::optional<EventStoreAlarm> alarmOf(icalcomponent* valarm, const QTimeZone& userZone)
{
    icalproperty* trigger = first(valarm, ICAL_TRIGGER_PROPERTY);
    if (!trigger)
        return std::nullopt;
    const icaltriggertype value = icalproperty_get_trigger(trigger);
    EventStoreAlarm alarm;
    if (!icaltime_is_null_time(value.time))
        alarm.absoluteDate = toQt(value.time, userZone);
    else
        alarm.relativeOffset = icaldurationtype_as_int(value.duration);
    return alarm;
}

// The event's alarms become `alarms`: each one it had already stays as the file had it (its
// text, its sound, whatever else it carries), only new ones are written afresh and gone ones
// removed. Alarms without a trigger, which the store never lists, are left alone.
void setAlarms(icalcomponent* event, const QList<EventStoreAlarm>& alarms,
               const QTimeZone& userZone)
{
    QList<icalcomponent*> had;
    QList<EventStoreAlarm> values;
    for (icalcomponent* a = icalcomponent_get_first_component(event, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(event, ICAL_VALARM_COMPONENT)) {
        if (const auto value = alarmOf(a, userZone)) {
            had << a;
            values << *value;
        }
    }
    if (values == alarms)
        return;
    QList<icalcomponent*> kept;
    QList<bool> used(had.size(), false);
    for (const EventStoreAlarm& alarm : alarms) {
        icalcomponent* found = nullptr;
        for (qsizetype i = 0; i < had.size() && !found; ++i) {
            if (!used[i] && values[i] == alarm) {
                used[i] = true;
                found = had[i];
            }
        }
        if (!found) {
            icaltriggertype trigger{};
            trigger.time = icaltime_null_time();
            trigger.duration = icaldurationtype_null_duration();
            if (alarm.absoluteDate)
                trigger.time = fromQt(*alarm.absoluteDate, false, userZone, nullptr);
            else
                trigger.duration = icaldurationtype_from_int(int(alarm.relativeOffset.value_or(0)));
            found = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_property(found, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(found, icalproperty_new_description("Reminder"));
            icalcomponent_add_property(found, icalproperty_new_trigger(trigger));
        }
        kept << found;
    }
    for (icalcomponent* a : had)
        icalcomponent_remove_component(event, a);
    for (qsizetype i = 0; i < had.size(); ++i) {
        if (!used[i])
            icalcomponent_free(had[i]);
    }
    for (icalcomponent* a : kept)
        icalcomponent_add_component(event, a);
}

// A change the user made to a component the file had: RFC 5545 has other programs keep the
// copy with the higher SEQUENCE and the later LAST-MODIFIED, so both move on.
void markRevised(icalcomponent* event)
{
    const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
    icalcomponent_set_sequence(event, icalcomponent_get_sequence(event) + 1);
    replaceProperty(event, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(now));
    replaceProperty(event, ICAL_DTSTAMP_PROPERTY, icalproperty_new_dtstamp(now));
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
// holds stays as it was, and so does each of these that did not change.
void setFields(icalcomponent* event, const EventStoreEvent& values, icaltimezone* zone,
               const QTimeZone& userZone, icalcomponent* root)
{
    setText(event, ICAL_SUMMARY_PROPERTY, values.title);
    const bool hasStart = first(event, ICAL_DTSTART_PROPERTY) != nullptr;
    const Span now = hasStart ? spanOf(event, root, userZone) : Span{};
    if (!hasStart || now.start != values.start || now.end != values.end ||
        now.isAllDay != values.isAllDay) {
        replaceProperty(event, ICAL_DTSTART_PROPERTY,
                        timeProperty(ICAL_DTSTART_PROPERTY,
                                     fromQt(values.start, values.isAllDay, userZone, zone)));
        replaceProperty(event, ICAL_DURATION_PROPERTY, nullptr);
        replaceProperty(
            event, ICAL_DTEND_PROPERTY,
            timeProperty(ICAL_DTEND_PROPERTY, fromQt(values.end, values.isAllDay, userZone, zone)));
    }
    setText(event, ICAL_LOCATION_PROPERTY, values.location);
    setText(event, ICAL_DESCRIPTION_PROPERTY, values.notes);
    setAlarms(event, values.alarms, userZone);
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
    *zone = systemZone(userZone.id().constData());
    if (*zone) {
        if (icalcomponent* definition = icaltimezone_get_component(*zone))
            icalcomponent_add_component(root.get(), icalcomponent_new_clone(definition));
    }
    return root;
}

} // namespace
} // namespace vdir

VdirEventWriter::VdirEventWriter(const EventStore& calendars, QTimeZone zone)
    : calendars_(calendars), zone_(std::move(zone))
{}

QString VdirEventWriter::newUid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<EventStoreWriteError> VdirEventWriter::writeAtomically(const QString& path,
                                                                     const QByteArray& bytes)
{
    using namespace vdir;
    QString target = path;
    struct stat existing {};
    if (::lstat(QFile::encodeName(path).constData(), &existing) == 0) {
        if (S_ISLNK(existing.st_mode)) {
            target = QFileInfo(path).canonicalFilePath();
            if (target.isEmpty())
                return EventStoreWriteError{Kind::linkToNothing};
        }
        if (::stat(QFile::encodeName(target).constData(), &existing) != 0)
            return EventStoreWriteError{Kind::systemRefused, errno};
        if (!S_ISREG(existing.st_mode))
            return EventStoreWriteError{Kind::notRegular};
        // A file without any write permission is read-only even to the superuser.
        if ((existing.st_mode & 0222) == 0 ||
            ::access(QFile::encodeName(target).constData(), W_OK) != 0)
            return EventStoreWriteError{Kind::readOnly};
    }
    removeLeftoverTemporaries(QFileInfo(target).absolutePath());
    const FileKit::WriteResult written = FileKit::replace(target, bytes);
    switch (written.status) {
    case FileKit::WriteStatus::written:
        return std::nullopt;
    case FileKit::WriteStatus::ownerNotKept:
        return EventStoreWriteError{Kind::ownerNotKept};
    case FileKit::WriteStatus::link:
    case FileKit::WriteStatus::notRegular:
        // Swapped in since the look above.
        return EventStoreWriteError{Kind::notRegular};
    case FileKit::WriteStatus::failed:
        break;
    }
    return EventStoreWriteError{Kind::systemRefused, written.systemError};
}

std::optional<EventStoreWriteError> VdirEventWriter::makeFolder(const EventStoreCalendar& calendar)
{
    // A calendar the store lists before its first event makes it.
    if (QFileInfo(calendar.identifier).isDir())
        return std::nullopt;
    if (!QDir().mkpath(calendar.identifier))
        return EventStoreWriteError{vdir::Kind::folderNotMade, errno};
    return writeAtomically(calendar.identifier + QStringLiteral("/displayname"),
                           calendar.title.toUtf8());
}

std::optional<EventStoreWriteError> VdirEventWriter::save(const EventStoreEvent& event,
                                                          EventStoreSpan span,
                                                          const QStringList& roots) const
{
    using namespace vdir;
    // A new event: its own file in the named calendar, or in the default one.
    if (event.identifier.isEmpty()) {
        std::optional<EventStoreCalendar> target;
        if (event.calendarIdentifier) {
            const auto named = calendars_.calendar(*event.calendarIdentifier);
            if (named && named->allowsContentModifications)
                target = named;
        }
        if (!target) {
            if (const auto fallback = calendars_.defaultCalendarForNewEvents())
                target = calendars_.calendar(*fallback);
        }
        if (!target) {
            if (roots.isEmpty())
                return EventStoreWriteError{Kind::noCalendarFolder};
            target = EventStoreCalendar{
                .identifier = QDir(roots.first()).absoluteFilePath(QStringLiteral("Personal")),
                .title = QStringLiteral("Personal"),
                .colorHex = std::nullopt,
                .allowsContentModifications = true};
        }
        if (const auto error = makeFolder(*target))
            return error;
        const std::optional<QString> folder = target->identifier;
        icaltimezone* zone = nullptr;
        Component root = newCalendar(zone_, &zone);
        icalcomponent* vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
        const QString uid = newUid();
        icalcomponent_set_uid(vevent, uid.toUtf8().constData());
        setFields(vevent, event, zone, zone_, root.get());
        setRules(vevent, event.recurrenceRules);
        icalcomponent_add_component(root.get(), vevent);
        return writeAtomically(*folder + QLatin1Char('/') + uid + QStringLiteral(".ics"),
                               serialize(root.get()));
    }

    const auto key = keyOf(event.identifier);
    if (!key)
        return gone;
    OpenFile file = openForWriting(key->path, key->uid);
    if (file.error)
        return file.error;
    icalcomponent* root = file.root.get();
    icalcomponent* master = masterOf(root);
    if (!master)
        return gone;
    icaltimezone* zone = masterZone(master, root);
    const Span masterSpan = spanOf(master, root, zone_);
    const bool series = repeats(master);
    const bool fromFirst = event.occurrenceDate == masterSpan.start;

    if (!series || (span == EventStoreSpan::futureEvents && fromFirst)) {
        setFields(master, event, zone, zone_, root);
        markRevised(master);
        const QString currentFolder = folderOf(key->path);
        if (event.calendarIdentifier && *event.calendarIdentifier != currentFolder) {
            const auto target = calendars_.calendar(*event.calendarIdentifier);
            if (target && target->allowsContentModifications) {
                if (const auto error = makeFolder(*target))
                    return error;
                // The new file first: should anything fail, the event is still where it was.
                const QString moved =
                    target->identifier + QLatin1Char('/') + QFileInfo(key->path).fileName();
                if (QFileInfo::exists(moved))
                    return EventStoreWriteError{Kind::nameTaken};
                if (const auto error = writeAtomically(moved, serialize(root)))
                    return error;
                if (!QFile::remove(key->path))
                    return EventStoreWriteError{Kind::copiedNotRemoved};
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
        setFields(changed, event, zone, zone_, root);
        markRevised(changed);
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
    setFields(successor, event, newZone, zone_, next.get());
    // A series of its own from here on: new, so its count of revisions starts again, changed
    // now.
    markRevised(successor);
    replaceProperty(successor, ICAL_SEQUENCE_PROPERTY, nullptr);
    icalcomponent_add_component(next.get(), successor);
    endSeriesBefore(root, master, event.occurrenceDate, zone_);
    markRevised(master);
    const QString successorPath =
        folderOf(key->path) + QLatin1Char('/') + uid + QStringLiteral(".ics");
    if (const auto error = writeAtomically(successorPath, serialize(next.get())))
        return error;
    if (const auto error = writeAtomically(key->path, serialize(root))) {
        // Half a split would list the later occurrences twice: the new series goes again, so
        // that a failed split leaves everything as it was (and can be made again whole).
        QFile::remove(successorPath);
        return error;
    }
    return std::nullopt;
}

std::optional<EventStoreWriteError> VdirEventWriter::remove(const EventStoreEvent& event,
                                                            EventStoreSpan span) const
{
    using namespace vdir;
    const auto key = keyOf(event.identifier);
    if (!key)
        return gone;
    OpenFile file = openForWriting(key->path, key->uid);
    if (file.error)
        return file.error;
    icalcomponent* root = file.root.get();
    icalcomponent* master = masterOf(root);
    const bool series = master && repeats(master);
    const bool fromFirst = master && event.occurrenceDate == spanOf(master, root, zone_).start;
    if (!series || (span == EventStoreSpan::futureEvents && fromFirst)) {
        if (!QFile::remove(key->path))
            return EventStoreWriteError{Kind::notRemoved};
        return std::nullopt;
    }
    if (span == EventStoreSpan::futureEvents) {
        endSeriesBefore(root, master, event.occurrenceDate, zone_);
        markRevised(master);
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
    markRevised(master);
    return writeAtomically(key->path, serialize(root));
}

} // namespace Platform::linux_backend
