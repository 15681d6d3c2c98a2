// The calendar store across the clocks' change: an event whose local time the clocks skip is
// read with the offset in force before the gap (02:30 on a spring-forward night is 03:30 of the
// new offset), a time the clocks pass twice is the first of the two, and every occurrence of a
// series takes its hour from the rule, not from the occurrence before it. The expected instants
// come from Python's zoneinfo (which reads a local time the same way) or, for the zone that only
// its VTIMEZONE defines, by hand from its offsets.

#include "Platform/linux/vdir/VdirEventStore.h"

#include "Support/CalendarFolder.h"

#include <gtest/gtest.h>

#include <QStringList>

// Named: built in one unit with the store's other tests, whose file-local names would clash.
namespace clockchange {

using Platform::EventStoreEvent;
using Platform::linux_backend::VdirEventStore;

// Standard time +05:00, summer time +06:00 from 00:00 on the first Sunday of May (2 May 2027)
// to 01:00 on the last Sunday of October: a gap at midnight, which no zone of the system has
// under this name.
const QByteArray harbourZone = "BEGIN:VTIMEZONE\r\nTZID:Harbour Standard Time\r\n"
                               "BEGIN:STANDARD\r\nDTSTART:19701025T010000\r\n"
                               "TZOFFSETFROM:+0600\r\nTZOFFSETTO:+0500\r\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                               "BEGIN:DAYLIGHT\r\nDTSTART:19700503T000000\r\n"
                               "TZOFFSETFROM:+0500\r\nTZOFFSETTO:+0600\r\n"
                               "RRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=1SU\r\nEND:DAYLIGHT\r\n"
                               "END:VTIMEZONE\r\n";

QByteArray event(const QByteArray& zone, const QByteArray& start, const QByteArray& extra = {})
{
    return "BEGIN:VEVENT\r\nUID:change\r\nSUMMARY:Change\r\nDTSTART;TZID=" + zone + ":" + start +
           "\r\nDURATION:PT30M\r\n" + extra + "END:VEVENT\r\n";
}

struct Case {
    const char* name;
    QByteArray file;    // the calendar object's content between VCALENDAR's lines
    QStringList starts; // in UTC, in order
};

const QByteArray berlin = "Europe/Berlin";
const QByteArray newYork = "America/New_York";
const QByteArray sydney = "Australia/Sydney";
const QByteArray lordHowe = "Australia/Lord_Howe";
const QByteArray harbour = "Harbour Standard Time";

const Case cases[] = {
    // Berlin skips 02:00-03:00 on 28 March 2027.
    {"daily at 02:30 through the gap: only the gap day moves",
     event(berlin, "20270326T023000", "RRULE:FREQ=DAILY;COUNT=5\r\n"),
     {"2027-03-26T01:30Z", "2027-03-27T01:30Z", "2027-03-28T01:30Z", "2027-03-29T00:30Z",
      "2027-03-30T00:30Z"}},
    {"weekly at 02:30 through the gap",
     event(berlin, "20270321T023000", "RRULE:FREQ=WEEKLY;COUNT=3\r\n"),
     {"2027-03-21T01:30Z", "2027-03-28T01:30Z", "2027-04-04T00:30Z"}},
    {"monthly on the 28th at 02:30 through the gap",
     event(berlin, "20270228T023000", "RRULE:FREQ=MONTHLY;COUNT=3\r\n"),
     {"2027-02-28T01:30Z", "2027-03-28T01:30Z", "2027-04-28T00:30Z"}},
    {"a series that begins in the gap",
     event(berlin, "20270328T023000", "RRULE:FREQ=DAILY;COUNT=2\r\n"),
     {"2027-03-28T01:30Z", "2027-03-29T00:30Z"}},
    // 02:30 reads as 03:30, which the series has anyway: one occurrence there, counted.
    {"hourly with a count through the gap",
     event(berlin, "20270328T003000", "RRULE:FREQ=HOURLY;COUNT=5\r\n"),
     {"2027-03-27T23:30Z", "2027-03-28T00:30Z", "2027-03-28T01:30Z", "2027-03-28T02:30Z"}},
    {"an UNTIL in UTC still holds the last occurrence",
     event(berlin, "20270327T023000", "RRULE:FREQ=DAILY;UNTIL=20270329T003000Z\r\n"),
     {"2027-03-27T01:30Z", "2027-03-28T01:30Z", "2027-03-29T00:30Z"}},
    {"an EXDATE in the gap removes the occurrence there",
     event(berlin, "20270327T023000",
           "RRULE:FREQ=DAILY;COUNT=3\r\nEXDATE;TZID=Europe/Berlin:20270328T023000\r\n"),
     {"2027-03-27T01:30Z", "2027-03-29T00:30Z"}},
    {"a single event at 02:15 on the gap day",
     event(berlin, "20270328T021500"),
     {"2027-03-28T01:15Z"}},
    {"an RDATE at 02:15 on the gap day",
     event(berlin, "20270327T100000", "RDATE;TZID=Europe/Berlin:20270328T021500\r\n"),
     {"2027-03-27T09:00Z", "2027-03-28T01:15Z"}},
    // Berlin passes 02:00-03:00 twice on 31 October 2027: the first one counts.
    {"daily at 02:30 through the repeated hour",
     event(berlin, "20271030T023000", "RRULE:FREQ=DAILY;COUNT=3\r\n"),
     {"2027-10-30T00:30Z", "2027-10-31T00:30Z", "2027-11-01T01:30Z"}},
    {"a single event in the repeated hour",
     event(berlin, "20271031T023000"),
     {"2027-10-31T00:30Z"}},

    // New York skips 02:00-03:00 on 14 March 2027.
    {"New York daily at 02:30 through the gap",
     event(newYork, "20270313T023000", "RRULE:FREQ=DAILY;COUNT=3\r\n"),
     {"2027-03-13T07:30Z", "2027-03-14T07:30Z", "2027-03-15T06:30Z"}},
    {"New York weekly at 02:30 through the gap",
     event(newYork, "20270307T023000", "RRULE:FREQ=WEEKLY;COUNT=3\r\n"),
     {"2027-03-07T07:30Z", "2027-03-14T07:30Z", "2027-03-21T06:30Z"}},

    // Sydney skips 02:00-03:00 on 3 October 2027.
    {"Sydney daily at 02:30 through its October change",
     event(sydney, "20271002T023000", "RRULE:FREQ=DAILY;COUNT=3\r\n"),
     {"2027-10-01T16:30Z", "2027-10-02T16:30Z", "2027-10-03T15:30Z"}},
    {"Sydney single event at 02:15 on the gap day",
     event(sydney, "20271003T021500"),
     {"2027-10-02T16:15Z"}},

    // Lord Howe skips only 02:00-02:30 on 3 October 2027 (+10:30 to +11:00).
    {"Lord Howe daily at 02:15 through its half-hour gap",
     event(lordHowe, "20271002T021500", "RRULE:FREQ=DAILY;COUNT=3\r\n"),
     {"2027-10-01T15:45Z", "2027-10-02T15:45Z", "2027-10-03T15:15Z"}},
    {"Lord Howe hourly with a count keeps the instance in the gap",
     event(lordHowe, "20271003T001500", "RRULE:FREQ=HOURLY;COUNT=4\r\n"),
     {"2027-10-02T13:45Z", "2027-10-02T14:45Z", "2027-10-02T15:45Z", "2027-10-02T16:15Z"}},

    // The zone its VTIMEZONE alone defines skips 00:00-01:00 on 2 May 2027.
    {"a VTIMEZONE's zone, daily at 00:30 through its gap",
     harbourZone + event(harbour, "20270501T003000", "RRULE:FREQ=DAILY;COUNT=3\r\n"),
     {"2027-04-30T19:30Z", "2027-05-01T19:30Z", "2027-05-02T18:30Z"}},
    {"a VTIMEZONE's zone, an RDATE in its gap",
     harbourZone +
         event(harbour, "20270501T120000", "RDATE;TZID=Harbour Standard Time:20270502T001500\r\n"),
     {"2027-05-01T07:00Z", "2027-05-01T19:15Z"}},
};

QStringList utcTexts(const QList<EventStoreEvent>& events)
{
    QStringList texts;
    for (const EventStoreEvent& e : events)
        texts << e.start.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mmZ"));
    return texts;
}

TEST(VdirClockChange, OccurrencesAroundAClockChangeStartAtTheirOwnWallTime)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarFolder folder;
        folder.write(QStringLiteral("change.ics"), CalendarFolder::calendarFile(c.file));
        // The user's zone is none of the events' zones, so nothing reads them in it.
        VdirEventStore store{QTimeZone(QByteArrayLiteral("Asia/Tokyo"))};
        store.setFolders({folder.root});
        const QDateTime from(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc());
        const QList<EventStoreEvent> read = store.events(from, from.addYears(1));
        EXPECT_EQ(utcTexts(read).join(u' ').toStdString(), c.starts.join(u' ').toStdString());
        for (const EventStoreEvent& e : read)
            EXPECT_EQ(e.start.secsTo(e.end), 30 * 60)
                << e.start.toString(Qt::ISODate).toStdString();
    }
}

// Each occurrence is placed on its own: a window that holds only the day after the change
// finds that day's occurrence at its own hour, however far the series began before it.
TEST(VdirClockChange, AWindowAfterTheChangeSeesTheRulesHour)
{
    CalendarFolder folder;
    folder.write(
        QStringLiteral("change.ics"),
        CalendarFolder::calendarFile(event(berlin, "20270301T023000", "RRULE:FREQ=DAILY\r\n")));
    VdirEventStore store{QTimeZone(QByteArrayLiteral("Europe/Berlin"))};
    store.setFolders({folder.root});
    const QTimeZone zone(QByteArrayLiteral("Europe/Berlin"));
    const QList<EventStoreEvent> monday =
        store.events(QDateTime(QDate(2027, 3, 29), QTime(0, 0), zone),
                     QDateTime(QDate(2027, 3, 30), QTime(0, 0), zone));
    ASSERT_EQ(monday.size(), 1);
    EXPECT_EQ(monday.first().start, QDateTime(QDate(2027, 3, 29), QTime(2, 30), zone));
    const QList<EventStoreEvent> sunday =
        store.events(QDateTime(QDate(2027, 3, 28), QTime(0, 0), zone),
                     QDateTime(QDate(2027, 3, 29), QTime(0, 0), zone));
    ASSERT_EQ(sunday.size(), 1);
    EXPECT_EQ(sunday.first().start.toUTC(),
              QDateTime(QDate(2027, 3, 28), QTime(1, 30), QTimeZone::utc()));
}

} // namespace clockchange
