#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <libical/ical.h>

#include <memory>
#include <optional>

// What the parts of the vdir calendar store share: reading libical's values into Qt's and back,
// the walk over a file's events and properties, and the identifiers the store hands out. Any
// thread may call these; a component is only ever read by one thread at a time (the parsed
// file's lock).
namespace Platform::linux_backend::vdir {

// Logs `message` once per run, from whichever thread reads a file.
void logOnce(const QString& message);

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// An event's identifier is its file's path, "#", and its UID.
struct EventKey {
    QString path;
    QString uid;
};

std::optional<EventKey> keyOf(const QString& identifier);
QString identifierOf(const QString& path, const QString& uid);
QString folderOf(const QString& path);

QString text(const char* value);
std::optional<QString> optionalText(const char* value);

// The system's zone of this name from its tz database (a name with the library's own prefix
// included); null when the system knows no zone of that name.
icaltimezone* systemZone(const char* tzid);
// The zone's name as the tz database writes it ("Etc/UTC"), without the prefix the library
// gives its built-in zones; any other name as it is.
QByteArray plainZoneName(const char* tzid);

icaltimetype zonedTime(icalproperty* property, icaltimetype time, icalcomponent* root);
QDateTime instantOfWallTime(const icaltimetype& wall, icaltimezone* zone);
icaltimetype wallTimeIn(const QDateTime& instant, icaltimezone* zone);
QDateTime toQt(icaltimetype time, const QTimeZone& userZone);
icaltimetype fromQt(const QDateTime& instant, bool isDate, const QTimeZone& userZone,
                    icaltimezone* zone);

icalproperty* first(icalcomponent* component, icalproperty_kind kind);
icaltimetype propertyTime(icalcomponent* event, icalproperty_kind kind, icalcomponent* root);
QList<icalproperty*> propertiesOf(icalcomponent* component, icalproperty_kind kind);
bool repeats(icalcomponent* event);
QList<icalcomponent*> eventsOf(icalcomponent* root);
icalcomponent* masterOf(icalcomponent* root);
icaltimezone* masterZone(icalcomponent* master, icalcomponent* root);

// Start, end and all-day flag of one VEVENT as written.
struct Span {
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    qint64 seconds = 0; // timed length
    qint64 days = 0;    // all-day length
};

Span spanOf(icalcomponent* event, icalcomponent* root, const QTimeZone& zone);

// Takes out of `root` the file's own time zones whose rules would have libical work out more
// changes than a real zone ever has: a rule finer than a day, or one that gives thousands of
// changes before the last year libical looks at. libical lists every change of a zone from its
// first rule's start to the year asked for, so one rule every second from 1601 takes a core and
// all the memory with it. An event in a zone taken out is read in the system's zone of that
// name, or in UTC when there is none. The names of the zones taken out, each with where its
// times are read now ("UTC" or the zone's name).
struct RefusedZone {
    QString name;
    bool readInUtc = false;
};
QList<RefusedZone> refuseCostlyZones(icalcomponent* root);

// The occurrence start an override stands for.
QDateTime recurrenceIdOf(icalcomponent* override, icalcomponent* root, const QTimeZone& zone);

} // namespace Platform::linux_backend::vdir
