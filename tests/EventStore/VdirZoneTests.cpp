// Which definition of a zone the calendar store reads: a name the system's tz database knows is
// read in the database's zone for every date, whatever definition the file carries (other
// programs cut theirs down to the changes around the event); the file's own is read only for a
// name the system does not know. The fixtures are as khal 0.10.5 wrote them; the expected
// instants come from Python's zoneinfo.

#include "Platform/linux/vdir/VdirEventStore.h"

#include "Support/CalendarFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace zones {

using Platform::EventStoreEvent;
using Platform::EventStoreSpan;
using Platform::linux_backend::VdirEventStore;

// khal's definition for a weekly series from 16 March 2027: the change before it and the one
// after it, no rule.
const QByteArray khalBerlin2027 = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                                  "BEGIN:STANDARD\r\nDTSTART;VALUE=DATE-TIME:20261025T020000\r\n"
                                  "TZNAME:CET\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                                  "END:STANDARD\r\n"
                                  "BEGIN:DAYLIGHT\r\nDTSTART;VALUE=DATE-TIME:20270328T030000\r\n"
                                  "TZNAME:CEST\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                                  "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n";

// A definition that starts in 1970 with the rules of today, as libical and many servers write
// one: London before 1970 had no winter time (British Standard Time, +01:00 all year).
const QByteArray london1970 = "BEGIN:VTIMEZONE\r\nTZID:Europe/London\r\n"
                              "BEGIN:STANDARD\r\nDTSTART:19701025T020000\r\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n"
                              "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0000\r\nEND:STANDARD\r\n"
                              "BEGIN:DAYLIGHT\r\nDTSTART:19700329T010000\r\n"
                              "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"
                              "TZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nEND:DAYLIGHT\r\n"
                              "END:VTIMEZONE\r\n";

// A Windows name, which only the file defines: +03:00 all year.
const QByteArray windowsZone = "BEGIN:VTIMEZONE\r\nTZID:Arab Standard Time\r\n"
                               "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
                               "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\n"
                               "END:VTIMEZONE\r\n";

QByteArray event(const QByteArray& zone, const QByteArray& start, const QByteArray& extra = {})
{
    return "BEGIN:VEVENT\r\nUID:zoned\r\nSUMMARY:Zoned\r\nDTSTART;TZID=" + zone + ":" + start +
           "\r\nDURATION:PT1H\r\n" + extra + "END:VEVENT\r\n";
}

struct Case {
    const char* name;
    QByteArray file; // between VCALENDAR's lines
    QDateTime from;
    QDateTime to;
    QStringList starts; // some of the occurrences in the window, in UTC; all when `count` is 0
    int count = 0;      // occurrences in the window
};

QDateTime utc(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), QTimeZone::utc());
}

QString iso(const QDateTime& instant)
{
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mmZ"));
}

const Case cases[] = {
    {"khal's weekly series in winter, summer and the next winter: always 09:00 in Berlin",
     khalBerlin2027 + event("Europe/Berlin", "20270316T090000", "RRULE:FREQ=WEEKLY\r\n"),
     utc(2027, 3, 1),
     utc(2028, 3, 20),
     {"2027-03-16T08:00Z", "2027-03-23T08:00Z", "2027-03-30T07:00Z", "2027-10-26T07:00Z",
      "2027-11-02T08:00Z", "2028-03-14T08:00Z"},
     53},
    {"khal's event of 1969 under a definition of 1949 and 1980",
     "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\n"
     "DTSTART;VALUE=DATE-TIME:19491002T020000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
     "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART;VALUE=DATE-TIME:19800406T030000\r\n"
     "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n" +
         event("Europe/Berlin", "19690720T200000"),
     utc(1969, 7, 1),
     utc(1969, 8, 1),
     {"1969-07-20T19:00Z"}},
    {"an event of 1969 under a definition that starts in 1970",
     london1970 + event("Europe/London", "19690105T120000"),
     utc(1969, 1, 1),
     utc(1969, 2, 1),
     {"1969-01-05T11:00Z"}},
    {"a yearly series from 1969 on: each year in its own offset",
     london1970 + event("Europe/London", "19690105T120000", "RRULE:FREQ=YEARLY;COUNT=4\r\n"),
     utc(1969, 1, 1),
     utc(1973, 1, 1),
     {"1969-01-05T11:00Z", "1970-01-05T11:00Z", "1971-01-05T11:00Z", "1972-01-05T12:00Z"}},
    {"the library's prefixed name is the system's zone",
     event("/freeassociation.sourceforge.net/America/New_York", "20270705T090000"),
     utc(2027, 7, 1),
     utc(2027, 8, 1),
     {"2027-07-05T13:00Z"}},
    {"a name the system does not know is read in the file's definition",
     windowsZone + event("Arab Standard Time", "20270705T090000"),
     utc(2027, 7, 1),
     utc(2027, 8, 1),
     {"2027-07-05T06:00Z"}},
};

} // namespace zones

TEST(VdirZones, ANameTheSystemKnowsIsReadInItsZoneForEveryDate)
{
    using namespace zones;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarFolder folder;
        folder.write(QStringLiteral("zoned.ics"), CalendarFolder::calendarFile(c.file));
        VdirEventStore store(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
        store.setFolders({folder.root});
        QStringList starts;
        for (const EventStoreEvent& e : store.events(c.from, c.to))
            starts << iso(e.start);
        starts.sort();
        if (c.count == 0) {
            EXPECT_EQ(starts, c.starts);
            continue;
        }
        EXPECT_EQ(starts.size(), c.count);
        for (const QString& start : c.starts)
            EXPECT_TRUE(starts.contains(start)) << start.toStdString();
    }
}

// A store whose zone is UTC under its database name writes that name, never the library's
// prefixed form, with a definition of it beside; an edit of khal's file names the zone as khal
// did and keeps khal's definition.
TEST(VdirZones, WrittenFilesNameEveryZonePlainly)
{
    using namespace zones;
    const auto zonesNamed = [](const QByteArray& bytes) {
        const QString text = QString::fromUtf8(bytes).remove(QStringLiteral("\r\n "));
        QStringList found;
        static const QRegularExpression tzid(QStringLiteral("TZID[:=]([^:;\r\n]*)"));
        for (auto it = tzid.globalMatch(text); it.hasNext();)
            found << it.next().captured(1);
        found.removeDuplicates();
        found.sort();
        return found;
    };
    CalendarFolder folder;
    const QTimeZone etcUtc(QByteArrayLiteral("Etc/UTC"));
    VdirEventStore store(etcUtc);
    store.setFolders({folder.root});
    EventStoreEvent single;
    single.title = QStringLiteral("Standup");
    single.start = QDateTime(QDate(2027, 3, 16), QTime(9, 0), etcUtc);
    single.end = single.start.addSecs(1800);
    ASSERT_EQ(store.save(single, EventStoreSpan::thisEvent), std::nullopt);
    const QList<EventStoreEvent> written = store.events(utc(2027, 3, 1), utc(2027, 4, 1));
    ASSERT_EQ(written.size(), 1);
    QFile file(*store.filePath(written.first().identifier));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains("freeassociation")) << bytes.toStdString();
    const QStringList named = zonesNamed(bytes);
    for (const QString& zone : named)
        EXPECT_TRUE(zone == QStringLiteral("Etc/UTC") || zone == QStringLiteral("UTC"))
            << zone.toStdString();
    EXPECT_EQ(written.first().start, single.start);

    folder.write(
        QStringLiteral("khal.ics"),
        CalendarFolder::calendarFile(
            khalBerlin2027 + event("Europe/Berlin", "20270316T090000", "RRULE:FREQ=WEEKLY\r\n")));
    const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));
    VdirEventStore berlinStore(berlin);
    berlinStore.setFolders({folder.root});
    QList<EventStoreEvent> series =
        berlinStore.events(utc(2027, 11, 1), utc(2027, 11, 5)); // in winter time
    ASSERT_EQ(series.size(), 1);
    EventStoreEvent moved = series.first();
    moved.start = moved.start.addSecs(3600);
    moved.end = moved.end.addSecs(3600);
    ASSERT_EQ(berlinStore.save(moved, EventStoreSpan::thisEvent), std::nullopt);
    const QByteArray edited = folder.read(QStringLiteral("khal.ics"));
    EXPECT_EQ(zonesNamed(edited), QStringList{QStringLiteral("Europe/Berlin")});
    EXPECT_TRUE(edited.contains(":20261025T020000")) << "khal's kept";
    EXPECT_TRUE(edited.contains("RECURRENCE-ID;TZID=Europe/Berlin:20271102T090000"))
        << edited.toStdString();
    EXPECT_TRUE(edited.contains("DTSTART;TZID=Europe/Berlin:20271102T100000"))
        << edited.toStdString();
}
