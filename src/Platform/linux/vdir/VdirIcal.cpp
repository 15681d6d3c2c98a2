#include "Platform/linux/vdir/VdirIcal.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace Platform::linux_backend::vdir {

namespace {

const QString logCategory = QStringLiteral("calendar-access");

void writeLog(const QString& message)
{
    if (Platform::installed().log)
        Platform::log().info(logCategory, message);
}

int offsetAt(icaltimezone* zone, qint64 utcSeconds)
{
    icaltimetype utc = icaltime_from_timet_with_zone(static_cast<time_t>(utcSeconds), 0,
                                                     icaltimezone_get_utc_timezone());
    int isDaylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone, &utc, &isDaylight);
}

// Far more changes than any zone has had: a yearly rule from 1601 gives about 500 by 2100.
constexpr int maximumZoneChanges = 5000;
// Beyond the last year libical ever works a zone's changes out to.
constexpr int lastZoneYear = 2100;

bool isCostlyObservance(icalcomponent* observance)
{
    icalproperty* dtstart = first(observance, ICAL_DTSTART_PROPERTY);
    const icaltimetype start = dtstart ? icalproperty_get_dtstart(dtstart) : icaltime_null_time();
    for (icalproperty* p : propertiesOf(observance, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE ||
            rule.freq == ICAL_HOURLY_RECURRENCE)
            return true;
        if (icaltime_is_null_time(start))
            continue;
        // A coarse rule can still step finely through its BY parts: its changes are counted, a
        // bounded count, however the rule reads.
        icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
        if (!it)
            continue;
        int changes = 0;
        bool costly = false;
        for (;;) {
            const icaltimetype next = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(next) || next.year > lastZoneYear)
                break;
            if (++changes > maximumZoneChanges) {
                costly = true;
                break;
            }
        }
        icalrecur_iterator_free(it);
        if (costly)
            return true;
    }
    return false;
}

// More changes, each written out, than the longest history of a real zone (a few hundred):
// libical works a zone's changes out anew for every lookup, at a cost that grows with their
// square, so 5,000 yearly observances take it most of a minute.
constexpr int maximumWrittenChanges = 1000;

bool isCostlyZone(icalcomponent* zone)
{
    QList<icalcomponent*> observances;
    int written = 0;
    for (icalcomponent* c = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
        observances << c;
        written += 1 + icalcomponent_count_properties(c, ICAL_RDATE_PROPERTY);
        if (written > maximumWrittenChanges)
            return true;
    }
    return std::any_of(observances.begin(), observances.end(), isCostlyObservance);
}

// A zone of the given name that is UTC all year, for the events that name a refused zone that
// the system does not know either.
icalcomponent* utcZoneOfName(const char* tzid)
{
    icalcomponent* zone = icalcomponent_new_vtimezone();
    icalcomponent_add_property(zone, icalproperty_new_tzid(tzid));
    icalcomponent* standard = icalcomponent_new_xstandard();
    icaltimetype start = icaltime_null_time();
    start.year = 1970;
    start.month = 1;
    start.day = 1;
    icalcomponent_add_property(standard, icalproperty_new_dtstart(start));
    icalcomponent_add_property(standard, icalproperty_new_tzoffsetfrom(0));
    icalcomponent_add_property(standard, icalproperty_new_tzoffsetto(0));
    icalcomponent_add_component(zone, standard);
    return zone;
}

// What the library puts before a built-in zone's location in its name
// ("/freeassociation.sourceforge.net/").
QByteArray builtinPrefix()
{
    static const QByteArray prefix = [] {
        icaltimezone* sample = icaltimezone_get_builtin_timezone("Europe/London");
        const char* tzid = sample ? icaltimezone_get_tzid(sample) : nullptr;
        const char* location = sample ? icaltimezone_get_location(sample) : nullptr;
        const QByteArray name(tzid ? tzid : "");
        const QByteArray place(location ? location : "");
        return !place.isEmpty() && name.endsWith(place) ? name.left(name.size() - place.size())
                                                        : QByteArray();
    }();
    return prefix;
}

// Whether the system's tz database has a zone of this name. Only a name of the database's own
// form is looked up: the library opens the file of that name under the database's folder, so
// a name that climbs out of it ("../../tmp/fifo") is never tried.
bool isSystemZoneName(const QByteArray& name)
{
    static const QRegularExpression shape(
        QStringLiteral("^[A-Za-z][A-Za-z0-9_+-]*(/[A-Za-z0-9_+-]+)*$"));
    if (name.isEmpty() || name.size() > 64 || !shape.match(QString::fromLatin1(name)).hasMatch())
        return false;
    static std::mutex lock;
    static QHash<QByteArray, bool> known;
    {
        const std::lock_guard guard(lock);
        const auto it = known.constFind(name);
        if (it != known.constEnd())
            return *it;
    }
    const bool valid = QTimeZone(name).isValid();
    const std::lock_guard guard(lock);
    known.insert(name, valid);
    return valid;
}

} // namespace

QByteArray plainZoneName(const char* tzid)
{
    const QByteArray name(tzid ? tzid : "");
    const QByteArray prefix = builtinPrefix();
    if (!prefix.isEmpty() && name.startsWith(prefix) && isSystemZoneName(name.mid(prefix.size())))
        return name.mid(prefix.size());
    return name;
}

icaltimezone* systemZone(const char* tzid)
{
    const QByteArray name = plainZoneName(tzid);
    if (!isSystemZoneName(name))
        return nullptr;
    return icaltimezone_get_builtin_timezone(name.constData());
}

QList<RefusedZone> refuseCostlyZones(icalcomponent* root)
{
    QList<icalcomponent*> zones;
    for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); c;
         c = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT))
        zones << c;
    QList<RefusedZone> refused;
    for (icalcomponent* zone : zones) {
        if (!isCostlyZone(zone))
            continue;
        icalproperty* id = first(zone, ICAL_TZID_PROPERTY);
        const QByteArray tzid = id ? QByteArray(icalproperty_get_tzid(id)) : QByteArray();
        icalcomponent_remove_component(root, zone);
        icalcomponent_free(zone);
        if (tzid.isEmpty())
            continue;
        const bool known = systemZone(tzid.constData()) != nullptr;
        if (!known)
            icalcomponent_add_component(root, utcZoneOfName(tzid.constData()));
        refused << RefusedZone{QString::fromUtf8(tzid), !known};
    }
    return refused;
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

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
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

// The zone a date-time property names: the system's zone of that name, else the file's own
// VTIMEZONE. A file's definition is often cut down to the changes around its event (two
// observances with no rule), which read every other year wrongly, while the system's database
// knows the zone's whole history; the file's own is for the names the system does not know
// (Windows names, zones made up by a server). A zone that neither knows leaves the time
// floating, read in the user's zone.
icaltimetype zonedTime(icalproperty* property, icaltimetype time, icalcomponent* root)
{
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!parameter || time.is_date)
        return time;
    const char* tzid = icalparameter_get_tzid(parameter);
    if (!tzid)
        return time;
    icaltimezone* zone = systemZone(tzid);
    if (!zone)
        zone = icalcomponent_get_timezone(root, tzid);
    if (!zone) {
        logOnce(QStringLiteral("unknown time zone %1: read in the user's zone")
                    .arg(QString::fromUtf8(tzid)));
    }
    time.zone = zone;
    return time;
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

QDateTime recurrenceIdOf(icalcomponent* override, icalcomponent* root, const QTimeZone& zone)
{
    icalproperty* id = first(override, ICAL_RECURRENCEID_PROPERTY);
    return toQt(zonedTime(id, icalproperty_get_recurrenceid(id), root), zone);
}

} // namespace Platform::linux_backend::vdir
