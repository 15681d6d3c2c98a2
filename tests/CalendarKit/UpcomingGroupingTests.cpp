#include "CalendarKit/CalendarIconText.h"
#include "CalendarKit/DayBounds.h"
#include "CalendarKit/HourlyEventLayout.h"
#include "CalendarKit/UpcomingGrouping.h"
#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace CalendarKit;
using namespace CalendarTest;

namespace {

CalendarEvent event(const char* id, const QDateTime& start, int minutes = 60,
                    const char* calendar = "work")
{
    return timed(QString::fromLatin1(id), QString::fromLatin1(id), start,
                 start.addSecs(minutes * 60), QString::fromLatin1(calendar));
}

// "section: id id | section: id"
QString describe(const QList<UpcomingGroup>& groups)
{
    QStringList parts;
    for (const UpcomingGroup& group : groups) {
        QStringList ids;
        for (const CalendarEvent& e : group.events)
            ids.append(e.id);
        parts.append(UpcomingSections::rawValue(group.section) + QStringLiteral(": ") +
                     ids.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral(" | "));
}

QStringList ids(const QList<CalendarEvent>& events)
{
    QStringList out;
    for (const CalendarEvent& e : events)
        out.append(e.id);
    return out;
}

} // namespace

TEST(UpcomingSection, CasesInOrder)
{
    const char* const raw[] = {"today", "tomorrow", "thisWeek", "later"};
    const char* const titles[] = {"Today", "Tomorrow", "This Week", "Later"};
    const auto& all = UpcomingSections::all();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(UpcomingSections::rawValue(all[i]), QString::fromLatin1(raw[i]));
        EXPECT_EQ(UpcomingSections::title(all[i]), QString::fromLatin1(titles[i]));
        EXPECT_EQ(UpcomingSections::fromRawValue(QString::fromLatin1(raw[i])), all[i]);
    }
    EXPECT_FALSE(UpcomingSections::fromRawValue(QStringLiteral("Today")));
}

TEST(UpcomingGrouping, GroupsByStartFromTheReferenceDay)
{
    for (const QTimeZone& zone : {utc(), berlin()}) {
        SCOPED_TRACE(zone.id().toStdString());
        // Monday 4 March 2024, 18:00.
        const QDateTime reference = at(zone, 2024, 3, 4, 18);
        const auto d = [&](int day, int hour, int minute = 0) {
            return at(zone, 2024, 3, day, hour, minute);
        };
        struct Case {
            const char* what;
            QList<CalendarEvent> events;
            const char* groups;
        };
        const Case cases[] = {
            {"the worked example",
             {event("nextMonday", d(11, 0)), event("sunday", d(10, 23, 59)),
              event("wednesday", d(6, 0)), event("tuesday", d(5, 9)), event("monday8", d(4, 8)),
              event("lastWeek", d(1, 9))},
             "today: lastWeek monday8 | tomorrow: tuesday | thisWeek: wednesday sunday | later: "
             "nextMonday"},
            {"no events", {}, ""},
            {"only next month",
             {event("b", at(zone, 2024, 4, 2, 9)), event("a", at(zone, 2024, 4, 1, 9))},
             "later: a b"},
            {"stable within a section",
             {event("x", d(5, 9)), event("y", d(5, 9))},
             "tomorrow: x y"},
            {"midnight starts tomorrow",
             {event("m", d(5, 0)), event("n", d(4, 23, 59))},
             "today: n | tomorrow: m"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(describe(UpcomingGrouping::group(c.events, reference, zone)),
                      QString::fromLatin1(c.groups));
        }
    }
}

TEST(UpcomingGrouping, GroupsAcrossTheClockChange)
{
    // Saturday 30 March 2024 in Berlin; Sunday has 23 hours.
    const QTimeZone zone = berlin();
    const QDateTime reference = at(zone, 2024, 3, 30, 12);
    const QList<CalendarEvent> events{event("sundayLate", at(zone, 2024, 3, 31, 23, 30)),
                                      event("mondayEarly", at(zone, 2024, 4, 1, 0, 30)),
                                      event("nextSaturday", at(zone, 2024, 4, 6, 0, 0))};
    EXPECT_EQ(describe(UpcomingGrouping::group(events, reference, zone)),
              QStringLiteral("tomorrow: sundayLate | thisWeek: mondayEarly | later: nextSaturday"));
}

// In Havana the clocks go back from 01:00 to midnight on Sunday 3 November 2024: the quarter
// past midnight of the first pass is Sunday's, in the day's bounds, its section, its day list
// and on its timeline.
TEST(UpcomingGrouping, TheFirstMidnightOfADayBelongsToIt)
{
    const QTimeZone zone = havana();
    const QDateTime firstPass = QDateTime::fromSecsSinceEpoch(
        QDateTime(QDate(2024, 11, 3), QTime(4, 15), utc()).toSecsSinceEpoch(), zone);
    ASSERT_EQ(firstPass.time(), QTime(0, 15));
    ASSERT_EQ(firstPass.offsetFromUtc(), -4 * 3600);

    struct Bound {
        const char* what;
        QTimeZone zone;
        QDate day;
        qint64 utcSeconds; // of the first instant
    };
    const auto utcAt = [](int month, int day, int hour) {
        return QDateTime(QDate(2024, month, day), QTime(hour, 0), utc()).toSecsSinceEpoch();
    };
    const Bound bounds[] = {
        {"Havana, the first of two midnights", zone, QDate(2024, 11, 3), utcAt(11, 3, 4)},
        {"Havana, no midnight at all", zone, QDate(2024, 3, 10), utcAt(3, 10, 5)},
        {"Berlin, an ordinary midnight", berlin(), QDate(2024, 3, 4), utcAt(3, 3, 23)},
    };
    for (const Bound& b : bounds) {
        SCOPED_TRACE(b.what);
        EXPECT_EQ(firstInstantOfDay(b.day, b.zone).toSecsSinceEpoch(), b.utcSeconds);
    }

    const QList<CalendarEvent> events{event("firstPass", firstPass)};
    EXPECT_EQ(describe(UpcomingGrouping::group(events, at(zone, 2024, 11, 2, 12), zone)),
              QStringLiteral("tomorrow: firstPass"));
    EXPECT_EQ(UpcomingGrouping::events(at(zone, 2024, 11, 3, 12), events, zone).size(), 1);
    const auto hours = HourlyEventLayout::hourStarts(at(zone, 2024, 11, 3, 12), zone);
    EXPECT_EQ(HourlyEventLayout::hourIndex(firstPass, hours), 0);
}

TEST(UpcomingGrouping, Next)
{
    const QDateTime noon = at(utc(), 2024, 3, 4, 12);
    struct Case {
        const char* what;
        QList<CalendarEvent> events;
        std::optional<QString> next;
    };
    const Case cases[] = {
        {"ended exactly at the date is ignored",
         {event("ended", noon.addSecs(-3600)), event("later", noon.addSecs(7200))},
         QStringLiteral("later")},
        {"under way counts",
         {event("later", noon.addSecs(3600)), event("running", noon.addSecs(-1800))},
         QStringLiteral("running")},
        {"equal starts: the first",
         {event("first", noon.addSecs(60)), event("second", noon.addSecs(60))},
         QStringLiteral("first")},
        {"nothing ends later", {event("past", noon.addSecs(-7200))}, std::nullopt},
        {"empty", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = UpcomingGrouping::next(c.events, noon);
        EXPECT_EQ(found ? std::optional<QString>(found->id) : std::nullopt, c.next);
    }
}

TEST(UpcomingGrouping, EventsOfOneDay)
{
    const QList<CalendarEvent> events{
        event("late", at(utc(), 2024, 3, 4, 23, 30)), // 00:30 on the 5th in Berlin
        event("morning", at(utc(), 2024, 3, 4, 8)),
        event("runningIn", at(utc(), 2024, 3, 3, 22), 180), // began the day before
        event("early", at(utc(), 2024, 3, 4, 0, 0)),        // 01:00 in Berlin
        event("tomorrow", at(utc(), 2024, 3, 5, 9)),
    };
    // An event that began the day before and runs into the day is one of its events too.
    EXPECT_EQ(ids(UpcomingGrouping::events(at(utc(), 2024, 3, 4, 12), events, utc())),
              (QStringList{QStringLiteral("runningIn"), QStringLiteral("early"),
                           QStringLiteral("morning"), QStringLiteral("late")}));
    EXPECT_EQ(ids(UpcomingGrouping::events(at(berlin(), 2024, 3, 4, 12), events, berlin())),
              (QStringList{QStringLiteral("runningIn"), QStringLiteral("early"),
                           QStringLiteral("morning")}));
    EXPECT_EQ(ids(UpcomingGrouping::events(at(berlin(), 2024, 3, 5, 12), events, berlin())),
              (QStringList{QStringLiteral("late"), QStringLiteral("tomorrow")}));
}

// Every day an event's span touches lists it: an all-day event by its dates (the end date
// exclusive), a timed one by overlap, so one crossing midnight is on both days and one ending
// exactly at midnight only on the first.
TEST(UpcomingGrouping, AnEventIsOnEveryDayItCovers)
{
    const QTimeZone zone = berlin();
    const QList<CalendarEvent> events{
        allDay(QStringLiteral("conference"), QStringLiteral("Conference"), at(zone, 2027, 6, 14),
               at(zone, 2027, 6, 18)),
        timed(QStringLiteral("party"), QStringLiteral("Party"), at(zone, 2027, 12, 31, 22),
              at(zone, 2028, 1, 1, 2)),
        timed(QStringLiteral("shift"), QStringLiteral("Shift"), at(zone, 2027, 6, 16, 18),
              at(zone, 2027, 6, 17, 0)),
        allDay(QStringLiteral("instant"), QStringLiteral("Instant"), at(zone, 2027, 6, 20),
               at(zone, 2027, 6, 20)),
    };
    struct Case {
        QDate day;
        QStringList listed;
    };
    const Case cases[] = {
        {QDate(2027, 6, 13), {}},
        {QDate(2027, 6, 14), {QStringLiteral("conference")}},
        {QDate(2027, 6, 15), {QStringLiteral("conference")}},
        {QDate(2027, 6, 16), {QStringLiteral("conference"), QStringLiteral("shift")}},
        {QDate(2027, 6, 17), {QStringLiteral("conference")}},
        {QDate(2027, 6, 18), {}},
        {QDate(2027, 6, 20), {QStringLiteral("instant")}},
        {QDate(2027, 12, 31), {QStringLiteral("party")}},
        {QDate(2028, 1, 1), {QStringLiteral("party")}},
        {QDate(2028, 1, 2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        // Asked for at one minute past midnight, as the panel asks just after the new year.
        const QDateTime asked(c.day, QTime(0, 1), zone);
        EXPECT_EQ(ids(UpcomingGrouping::events(asked, events, zone)), c.listed);
    }
}

TEST(UpcomingGrouping, Filter)
{
    const QDateTime nine = at(utc(), 2024, 3, 4, 9);
    const QList<CalendarEvent> events{event("a", nine, 60, "work"), event("b", nine, 60, "home"),
                                      event("c", nine, 60, "work")};
    struct Case {
        QSet<QString> enabled;
        QStringList kept;
    };
    const Case cases[] = {
        {{}, {}},
        {{QStringLiteral("work")}, {QStringLiteral("a"), QStringLiteral("c")}},
        {{QStringLiteral("home"), QStringLiteral("work")},
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {{QStringLiteral("gone")}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(UpcomingGrouping::filter(events, c.enabled)), c.kept);
}

TEST(CalendarIconText, TimeText)
{
    const auto meeting = event("m", at(utc(), 2024, 3, 4, 14, 5));
    EXPECT_EQ(plainSpaces(CalendarIconText::timeText(meeting, utc(), usEnglish())),
              QStringLiteral("2:05 PM"));
    EXPECT_EQ(plainSpaces(CalendarIconText::timeText(meeting, berlin(), usEnglish())),
              QStringLiteral("3:05 PM"));
    EXPECT_EQ(
        CalendarIconText::timeText(meeting, berlin(), QLocale(QLocale::German, QLocale::Germany)),
        QStringLiteral("15:05"));
    const auto holiday =
        allDay({}, QStringLiteral("Holiday"), at(utc(), 2024, 3, 4), at(utc(), 2024, 3, 5));
    EXPECT_EQ(CalendarIconText::timeText(holiday, utc(), usEnglish()), QStringLiteral("All day"));
    EXPECT_EQ(CalendarIconText::timeText(holiday), QStringLiteral("All day"));
    EXPECT_FALSE(CalendarIconText::timeText(meeting).isEmpty());
}
