#include "CalendarKit/HourlyEventLayout.h"
#include "CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace CalendarKit;
using namespace CalendarTest;

namespace {

using HourlyEventLayout::Placement;

CalendarEvent meeting(const char* id, const QDateTime& start, const QDateTime& end)
{
    return timed(QString::fromLatin1(id), QString::fromLatin1(id), start, end);
}

} // namespace

TEST(HourlyEventLayout, HourStartsAcrossDaylightSavingChanges)
{
    struct Case {
        const char* what;
        QTimeZone zone;
        QDate day;
        int count;
        int firstLocalHour;
        QList<int> localHours; // the local hour of each entry, when checked
    };
    QList<int> ordinary;
    for (int h = 0; h < 24; ++h)
        ordinary.append(h);
    QList<int> springForward{0, 1};
    for (int h = 3; h < 24; ++h)
        springForward.append(h);
    QList<int> fallBack{0, 1, 2, 2};
    for (int h = 3; h < 24; ++h)
        fallBack.append(h);
    QList<int> midnightGap;
    for (int h = 1; h < 24; ++h)
        midnightGap.append(h);
    const Case cases[] = {
        {"UTC", utc(), QDate(2024, 3, 31), 24, 0, ordinary},
        {"Berlin, ordinary", berlin(), QDate(2024, 3, 4), 24, 0, ordinary},
        {"Berlin, clocks go forward", berlin(), QDate(2024, 3, 31), 23, 0, springForward},
        {"Berlin, clocks go back", berlin(), QDate(2024, 10, 27), 25, 0, fallBack},
        {"New York, clocks go forward", newYork(), QDate(2024, 3, 10), 23, 0, {0, 1, 3, 4}},
        {"New York, clocks go back", newYork(), QDate(2024, 11, 3), 25, 0, {0, 1, 1, 2}},
        {"Havana, the gap is at midnight", havana(), QDate(2024, 3, 10), 23, 1, midnightGap},
        // The day starts at its first midnight; the hour after it comes twice.
        {"Havana, clocks go back to midnight", havana(), QDate(2024, 11, 3), 25, 0, {0, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hours =
            HourlyEventLayout::hourStarts(QDateTime(c.day, QTime(12, 0), c.zone), c.zone);
        ASSERT_EQ(hours.size(), c.count);
        for (qsizetype i = 0; i < hours.size(); ++i) {
            const QDateTime local = hours.at(i).toTimeZone(c.zone);
            EXPECT_EQ(local.date(), c.day) << i;
            EXPECT_EQ(local.time().minute(), 0) << i;
            EXPECT_EQ(local.time().second(), 0) << i;
            if (i > 0) {
                EXPECT_EQ(hours.at(i - 1).secsTo(hours.at(i)), 3600) << i;
            }
            if (i < c.localHours.size()) {
                EXPECT_EQ(local.time().hour(), c.localHours.at(i)) << i;
            }
        }
        EXPECT_EQ(hours.front().toTimeZone(c.zone).time().hour(), c.firstLocalHour);
    }
    // Any instant of the day gives the same list; the day is the zone's.
    EXPECT_EQ(HourlyEventLayout::hourStarts(at(berlin(), 2024, 3, 4, 0, 0), berlin()),
              HourlyEventLayout::hourStarts(at(berlin(), 2024, 3, 4, 23, 59), berlin()));
    EXPECT_EQ(HourlyEventLayout::hourStarts(at(utc(), 2024, 3, 4, 23, 30), berlin()).front(),
              at(berlin(), 2024, 3, 5));
}

// Where the clocks move by half an hour, an hour mark is where the clock reads hh:00: never
// "01:30", and the hour around the change is longer or shorter than 3,600 s.
TEST(HourlyEventLayout, HourStartsWhereClocksMoveHalfAnHour)
{
    const QTimeZone lordHowe(QByteArrayLiteral("Australia/Lord_Howe"));
    struct Case {
        const char* what;
        QDate day;
        int count;
    };
    const Case cases[] = {
        {"forward at 02:00 to 02:30", QDate(2024, 10, 6), 23},
        {"back at 02:00 to 01:30", QDate(2024, 4, 7), 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto hours =
            HourlyEventLayout::hourStarts(QDateTime(c.day, QTime(12, 0), lordHowe), lordHowe);
        ASSERT_EQ(hours.size(), c.count);
        QList<int> seen;
        for (const QDateTime& hour : hours) {
            const QDateTime local = hour.toTimeZone(lordHowe);
            EXPECT_EQ(local.date(), c.day);
            EXPECT_EQ(local.time().minute(), 0) << qPrintable(local.toString(Qt::ISODate));
            seen.append(local.time().hour());
        }
        for (qsizetype i = 1; i < seen.size(); ++i)
            EXPECT_LT(seen.at(i - 1), seen.at(i)) << i;
    }
}

TEST(HourlyEventLayout, HourIndexAndPosition)
{
    const auto hours = HourlyEventLayout::hourStarts(at(berlin(), 2024, 3, 4), berlin());
    const auto shortDay = HourlyEventLayout::hourStarts(at(berlin(), 2024, 3, 31), berlin());
    struct Case {
        const char* what;
        QList<QDateTime> hours;
        QDateTime date;
        std::optional<int> index;
        double position;
    };
    const Case cases[] = {
        {"first hour start", hours, at(berlin(), 2024, 3, 4), 0, 0},
        {"10:30", hours, at(berlin(), 2024, 3, 4, 10, 30), 10, 10.5},
        {"one second before the end", hours, at(berlin(), 2024, 3, 4, 23, 59, 59), 23,
         23 + 3599.0 / 3600},
        {"the end itself", hours, at(berlin(), 2024, 3, 5), std::nullopt, 24},
        {"before midnight", hours, at(berlin(), 2024, 3, 3, 22), std::nullopt, 0},
        {"the short day, 03:30", shortDay, at(berlin(), 2024, 3, 31, 3, 30), 2, 2.5},
        {"the short day, its end", shortDay, at(berlin(), 2024, 4, 1), std::nullopt, 23},
        {"no hours", {}, at(berlin(), 2024, 3, 4, 10), std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HourlyEventLayout::hourIndex(c.date, c.hours), c.index);
        EXPECT_DOUBLE_EQ(HourlyEventLayout::position(c.date, c.hours), c.position);
    }
}

TEST(HourlyEventLayout, IsTimed)
{
    const QDateTime nine = at(utc(), 2024, 3, 4, 9);
    EXPECT_TRUE(HourlyEventLayout::isTimed(meeting("a", nine, nine.addSecs(3600))));
    EXPECT_TRUE(HourlyEventLayout::isTimed(meeting("a", nine, nine.addSecs(86399))));
    EXPECT_FALSE(HourlyEventLayout::isTimed(meeting("a", nine, nine.addSecs(86400))));
    EXPECT_FALSE(HourlyEventLayout::isTimed(allDay({}, {}, nine, nine.addSecs(3600))));
}

TEST(HourlyEventLayout, LanesAndPositions)
{
    const QTimeZone zone = berlin();
    const auto hours = HourlyEventLayout::hourStarts(at(zone, 2024, 3, 4), zone);
    const auto t = [&](int h, int m = 0) { return at(zone, 2024, 3, 4, h, m); };
    struct Expected {
        const char* id;
        int lane;
        double start;
        double end;
        bool startsBefore;
        bool endsAfter;
    };
    struct Case {
        const char* what;
        QList<CalendarEvent> events;
        QList<Expected> placements;
    };
    const Case cases[] = {
        {"a 10-minute event lasts 30 minutes",
         {meeting("short", t(9), t(9, 10)), meeting("next", t(9, 20), t(9, 50))},
         {{"short", 0, 9.0, 9.5, false, false},
          {"next", 1, 9 + 20.0 / 60, 9 + 50.0 / 60, false, false}}},
        {"the third reuses lane 1",
         {meeting("long", t(9), t(11)), meeting("a", t(9, 30), t(10)),
          meeting("b", t(10, 30), t(11))},
         {{"long", 0, 9, 11, false, false},
          {"a", 1, 9.5, 10, false, false},
          {"b", 1, 10.5, 11, false, false}}},
        {"end and start meet: one lane",
         {meeting("first", t(9), t(10)), meeting("second", t(10), t(11))},
         {{"first", 0, 9, 10, false, false}, {"second", 0, 10, 11, false, false}}},
        {"equal starts: the shorter first",
         {meeting("hour", t(9), t(10)), meeting("half", t(9), t(9, 30))},
         {{"half", 0, 9, 9.5, false, false}, {"hour", 1, 9, 10, false, false}}},
        {"into the next day",
         {meeting("late", t(23), at(zone, 2024, 3, 5, 1))},
         {{"late", 0, 23, 24, false, true}}},
        {"from the day before",
         {meeting("early", at(zone, 2024, 3, 3, 22), t(1))},
         {{"early", 0, 0, 1, true, false}}},
        {"input order sorted by start",
         {meeting("b", t(14), t(15)), meeting("a", t(8), t(9))},
         {{"a", 0, 8, 9, false, false}, {"b", 0, 14, 15, false, false}}},
        {"all-day, 24-hour and other days' events are never placed",
         {allDay("allday", {}, t(0), at(zone, 2024, 3, 5)),
          meeting("24h", t(6), at(zone, 2024, 3, 5, 6)),
          meeting("tomorrow", at(zone, 2024, 3, 5, 9), at(zone, 2024, 3, 5, 10)),
          meeting("yesterday", at(zone, 2024, 3, 3, 9), at(zone, 2024, 3, 3, 10))},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placed = HourlyEventLayout::place(c.events, hours);
        ASSERT_EQ(placed.size(), c.placements.size());
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const Expected& e = c.placements.at(i);
            SCOPED_TRACE(e.id);
            EXPECT_EQ(placed.at(i).event.id, QString::fromLatin1(e.id));
            EXPECT_EQ(placed.at(i).lane, e.lane);
            EXPECT_NEAR(placed.at(i).start, e.start, 1e-9);
            EXPECT_NEAR(placed.at(i).end, e.end, 1e-9);
            EXPECT_EQ(placed.at(i).startsBefore, e.startsBefore);
            EXPECT_EQ(placed.at(i).endsAfter, e.endsAfter);
        }
    }
    EXPECT_TRUE(HourlyEventLayout::place({meeting("x", t(9), t(10))}, {}).isEmpty());
}

TEST(HourlyEventLayout, LanesOnTheDayTheClocksGoForward)
{
    const QTimeZone zone = berlin();
    const auto hours = HourlyEventLayout::hourStarts(at(zone, 2024, 3, 31), zone);
    // 01:30 CET to 03:30 CEST is one real hour and spans the missing hour: positions 1.5 to 2.5.
    const auto placed = HourlyEventLayout::place(
        {meeting("x", at(zone, 2024, 3, 31, 1, 30), at(zone, 2024, 3, 31, 3, 30))}, hours);
    ASSERT_EQ(placed.size(), 1);
    EXPECT_DOUBLE_EQ(placed.front().start, 1.5);
    EXPECT_DOUBLE_EQ(placed.front().end, 2.5);
}

TEST(HourlyEventLayout, OpeningIndex)
{
    const QTimeZone zone = berlin();
    const auto today = HourlyEventLayout::hourStarts(at(zone, 2024, 3, 4), zone);
    const auto tomorrow = HourlyEventLayout::hourStarts(at(zone, 2024, 3, 5), zone);
    const QDateTime now = at(zone, 2024, 3, 4, 14, 20);
    QList<QDateTime> sixHours = today.mid(0, 6);
    struct Case {
        const char* what;
        QList<QDateTime> hours;
        QList<CalendarEvent> events;
        int index;
    };
    const Case cases[] = {
        {"today at 14:20", today, {}, 14},
        {"another day with a first event at 07:45",
         tomorrow,
         {meeting("b", at(zone, 2024, 3, 5, 10), at(zone, 2024, 3, 5, 11)),
          meeting("a", at(zone, 2024, 3, 5, 7, 45), at(zone, 2024, 3, 5, 8, 15))},
         7},
        {"an event that began the day before anchors at the first hour",
         tomorrow,
         {meeting("a", at(zone, 2024, 3, 4, 23), at(zone, 2024, 3, 5, 2))},
         0},
        {"all-day events do not count",
         tomorrow,
         {allDay("a", {}, at(zone, 2024, 3, 5), at(zone, 2024, 3, 6))},
         8},
        {"no timed events", tomorrow, {}, 8},
        {"earliest event on another day",
         tomorrow,
         {meeting("a", at(zone, 2024, 3, 9, 7), at(zone, 2024, 3, 9, 8))},
         8},
        {"fewer than nine hours", sixHours, {}, 5},
        {"no hours", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HourlyEventLayout::openingIndex(c.hours, c.events, now), c.index);
    }
}
