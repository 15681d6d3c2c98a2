#include "PanelFixture.h"

#include "Weather/WeatherModel.h"
#include "WeatherCalendar/AgendaList.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/WeatherCalendarStateHost.h"

using CalendarKit::CalendarEvent;

namespace {
class LookupTest : public PanelFixture {
protected:
    CalendarEvent allDay(const QString& id, const QDate& first, int days) const
    {
        return {.id = id,
                .title = id,
                .start = PanelCalendar::dayStart(first, newYork),
                .end = PanelCalendar::dayStart(first.addDays(days), newYork),
                .isAllDay = true,
                .calendarID = "work"};
    }
    CalendarEvent timed(const QString& id, const QDateTime& start, qint64 seconds) const
    {
        return {.id = id,
                .title = id,
                .start = start,
                .end = start.addSecs(seconds),
                .calendarID = "work"};
    }
    static QStringList ids(const QList<CalendarEvent>& events)
    {
        QStringList result;
        for (const auto& e : events)
            result << e.id;
        return result;
    }
};
} // namespace

TEST_F(LookupTest, AllDayEventsKeepTheirDatesInEveryZone)
{
    WeatherCalendarState state;
    const CalendarEvent fifth = allDay("fifth", QDate(2026, 3, 5), 1);
    for (const char* zone : {"America/New_York", "Asia/Tokyo", "Pacific/Kiritimati"}) {
        SCOPED_TRACE(zone);
        state.setCityZone(QTimeZone(zone));
        // Whatever day it is there, the event is on that zone's 5 March.
        const qint64 fifthOffset =
            PanelCalendar::dateIn(state.today(), state.zone()).daysTo(QDate(2026, 3, 5));
        EXPECT_EQ(state.dayRange(fifth), (IntRange{fifthOffset, fifthOffset}));
    }
    // A timed event falls on the days of the zone in effect: 21:30 in New York is tomorrow in
    // Tokyo.
    state.setCityZone(tokyo);
    const CalendarEvent evening = timed("evening", at(QDate(2026, 3, 5), 21, 30, newYork), 1800);
    EXPECT_EQ(state.dayRange(evening), (IntRange{0, 0})); // Tokyo's today is already the 6th
    state.setUseMyTime(true);
    EXPECT_EQ(state.dayRange(evening), (IntRange{0, 0}));
    EXPECT_EQ(state.dayRange(timed("late", at(QDate(2026, 3, 6), 11, 0, newYork), 1800)),
              (IntRange{1, 1}));
}

TEST_F(LookupTest, DayRangesOfLongAndShortEvents)
{
    WeatherCalendarState state;
    struct Case {
        const char* name;
        CalendarEvent event;
        IntRange expected;
    };
    const QDateTime nine = at(QDate(2026, 3, 5), 9, 0, newYork);
    const Case cases[] = {
        {"a full day from 9:00", timed("d", nine, 86400), {0, 1}},
        {"ends at midnight",
         timed("m", PanelCalendar::dayStart(QDate(2026, 3, 5), newYork), 86400),
         {0, 0}},
        {"zero length at midnight",
         timed("z", PanelCalendar::dayStart(QDate(2026, 3, 4), newYork), 0),
         {-1, -1}},
        {"three all-day days", allDay("t", QDate(2026, 3, 7), 3), {2, 4}},
        {"22:00 to 02:00", timed("n", at(QDate(2026, 3, 5), 22, 0, newYork), 4 * 3600), {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(state.dayRange(c.event), c.expected);
    }
}

TEST_F(LookupTest, DayEventsListLongOnesFirstAndEachOccurrenceOnce)
{
    CalendarModel model;
    const CalendarEvent early = timed("early", at(QDate(2026, 3, 31), 7, 0, newYork), 3600);
    const CalendarEvent span = allDay("span", QDate(2026, 3, 31), 3); // 31 March to 2 April
    const CalendarEvent second = allDay("second", QDate(2026, 3, 31), 1);
    const CalendarEvent nightly = timed("night", at(QDate(2026, 3, 30), 22, 0, newYork), 4 * 3600);
    const CalendarEvent fullDay = timed("full", at(QDate(2026, 4, 1), 9, 0, newYork), 86400);
    fill(model, {early, span, second, nightly, fullDay});
    WeatherCalendarState state;
    EXPECT_EQ(ids(state.dayEvents(at(QDate(2026, 3, 31), 12, 0, newYork), model)),
              (QStringList{"span", "second", "night", "early"}));
    // In the next month the three-day event is listed once, ahead of the day's timed ones.
    EXPECT_EQ(ids(state.dayEvents(at(QDate(2026, 4, 1), 12, 0, newYork), model)),
              (QStringList{"span", "full"}));
    EXPECT_EQ(ids(state.dayEvents(at(QDate(2026, 4, 2), 12, 0, newYork), model)),
              (QStringList{"span", "full"}));
    EXPECT_TRUE(state.dayEvents(at(QDate(2026, 4, 20), 12, 0, newYork), model).isEmpty());
}

TEST_F(LookupTest, AZeroLengthEventAtMidnightStaysOnItsDay)
{
    CalendarModel model;
    const QDateTime midnight = PanelCalendar::dayStart(QDate(2026, 4, 1), newYork);
    fill(model, {timed("mark", midnight, 0), timed("noon", midnight.addSecs(43200), 0)});
    WeatherCalendarState state;
    EXPECT_EQ(ids(state.dayEvents(midnight.addSecs(3600), model)), (QStringList{"mark", "noon"}));
    EXPECT_TRUE(state.dayEvents(midnight.addSecs(-3600), model).isEmpty());
}

TEST_F(LookupTest, WeeklyAllDayOccurrencesEachKeepTheirDay)
{
    CalendarModel model;
    // Occurrences of one series share the id.
    CalendarEvent one = allDay("weekly", QDate(2026, 3, 2), 1);
    CalendarEvent two = allDay("weekly", QDate(2026, 3, 9), 1);
    fill(model, {one, two});
    WeatherCalendarState state;
    EXPECT_EQ(state.dayEvents(PanelCalendar::dayStart(QDate(2026, 3, 9), newYork), model).size(),
              1);
    EXPECT_EQ(state.dayEvents(PanelCalendar::dayStart(QDate(2026, 3, 2), newYork), model).size(),
              1);
    const auto lanes = DayStrip::bandLanes(
        {one, two, one}, {-7, 7}, [&](const CalendarEvent& e) { return state.dayRange(e); });
    ASSERT_EQ(lanes.size(), 1);
    EXPECT_EQ(lanes.first().size(), 2);
}

TEST_F(LookupTest, OpeningHourKeepsEightColumnsFilled)
{
    const QDateTime today = PanelCalendar::dayStart(QDate(2026, 3, 5), newYork);
    const auto hours = WeatherCalendarState::slotStarts(today, newYork, today);
    ASSERT_EQ(hours.size(), 24);
    struct Case {
        const char* name;
        QList<QDateTime> hours;
        QDateTime now;
        QDateTime expected;
    };
    const Case cases[] = {
        {"21:30 today", hours, at(QDate(2026, 3, 5), 21, 30, newYork), hours.at(16)},
        {"08:10 today", hours, at(QDate(2026, 3, 5), 8, 10, newYork), hours.at(8)},
        {"yesterday's now", hours, at(QDate(2026, 3, 4), 8, 10, newYork), hours.at(0)},
        {"six hours", hours.mid(0, 6), at(QDate(2026, 3, 5), 3, 10, newYork), hours.at(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WeatherCalendarState::openingHour(c.hours, newYork, c.now), c.expected);
    }
    EXPECT_EQ(WeatherCalendarState::openingHour({}, newYork, today), std::nullopt);
}

TEST_F(LookupTest, EventLinksKeepOnlyLettersAndDigits)
{
    struct Case {
        QString id;
        QString expected;
    };
    const Case cases[] = {
        {"abc123", "ical://ekevent/abc123?method=show&options=more"},
        {"a:b/c", "ical://ekevent/a%3Ab%2Fc?method=show&options=more"},
        {"f\u00e9te", "ical://ekevent/f%C3%A9te?method=show&options=more"},
        {"a b", "ical://ekevent/a%20b?method=show&options=more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const auto url = WeatherCalendarState::eventURL(CalendarEvent{.id = c.id});
        ASSERT_TRUE(url);
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), c.expected);
    }
}

namespace {
// An app whose every event has the same file.
class OneFileHost final : public WeatherCalendarStateHost {
public:
    std::optional<QString> eventFilePath(const CalendarEvent&) const override
    {
        return QStringLiteral("/tmp/cal/x.ics");
    }
};
} // namespace

TEST_F(LookupTest, OpenShowsTheEventFileWhenThereIsOne)
{
    const CalendarEvent event{.id = "x:1"};
    WeatherCalendarStateHost::install(std::make_shared<OneFileHost>());
    WeatherCalendarState::open(event);
    WeatherCalendarStateHost::install(nullptr);
    WeatherCalendarState::open(event);
    ASSERT_EQ(sim.workspace->opened.size(), 2);
    EXPECT_EQ(sim.workspace->opened.at(0), QUrl::fromLocalFile("/tmp/cal/x.ics"));
    EXPECT_EQ(sim.workspace->opened.at(1).scheme(), QStringLiteral("ical"));
}

TEST_F(LookupTest, ForecastsMatchByCalendarDateAndHour)
{
    WeatherModel weather;
    using WeatherForecastKit::referenceDate;
    // A forecast for Tokyo: days start at Tokyo midnights.
    QList<WeatherForecastKit::DailyForecastDay> days;
    for (int d = 4; d <= 7; ++d) {
        WeatherForecastKit::DailyForecastDay day;
        day.date = referenceDate(PanelCalendar::dayStart(QDate(2026, 3, d), tokyo));
        day.highCelsius = d;
        days << day;
    }
    WeatherForecastKit::HourlyForecastHour hour;
    hour.date = referenceDate(at(QDate(2026, 3, 5), 10, 0, newYork));
    QList<WeatherForecastKit::HourlyForecastHour> hours{hour};
    weather.setForTesting({}, days, hours, tokyo);
    // 5 March in New York finds Tokyo's 5 March, not the instant's Tokyo day.
    const auto fifth = WeatherCalendarForecast::forecastDay(
        weather, at(QDate(2026, 3, 5), 22, 0, newYork), newYork);
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->highCelsius, 5);
    EXPECT_FALSE(WeatherCalendarForecast::forecastDay(
        weather, PanelCalendar::dayStart(QDate(2026, 3, 9), newYork), newYork));
    EXPECT_TRUE(
        WeatherCalendarForecast::forecastHour(weather, at(QDate(2026, 3, 5), 10, 0, newYork)));
    EXPECT_FALSE(
        WeatherCalendarForecast::forecastHour(weather, at(QDate(2026, 3, 5), 11, 0, newYork)));
    EXPECT_FALSE(
        WeatherCalendarForecast::forecastHour(weather, at(QDate(2026, 3, 5), 8, 59, newYork)));
}

TEST_F(LookupTest, HourSlotsOfADayFollowTheClockChanges)
{
    struct Case {
        const char* zone;
        QDate day;
        int count;
    };
    const Case cases[] = {
        {"America/New_York", QDate(2026, 3, 5), 24},
        {"America/New_York", QDate(2026, 3, 8), 23},
        {"America/New_York", QDate(2026, 11, 1), 25},
        {"Australia/Lord_Howe", QDate(2026, 4, 5), 25},  // back half an hour
        {"Australia/Lord_Howe", QDate(2026, 10, 4), 24}, // forward half an hour
        {"America/Havana", QDate(2024, 11, 3), 25},      // back over midnight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.zone << ' ' << c.day.toString(Qt::ISODate).toStdString());
        const QTimeZone zone(c.zone);
        const QDateTime noon(c.day, QTime(12, 0), zone);
        const auto hours = WeatherCalendarState::slotStarts(noon, zone, noon);
        EXPECT_EQ(hours.size(), c.count);
        ASSERT_FALSE(hours.isEmpty());
        EXPECT_EQ(hours.first(), PanelCalendar::dayStart(c.day, zone));
        for (int i = 1; i < hours.size(); ++i)
            EXPECT_LT(hours.at(i - 1), hours.at(i));
        EXPECT_LT(hours.last(), PanelCalendar::dayStart(c.day.addDays(1), zone));
    }
}

TEST_F(LookupTest, RepeatedHourLabelsCarryTheZone)
{
    const QDate fallBack(2026, 11, 1);
    const auto hours =
        WeatherCalendarState::slotStarts(QDateTime(fallBack, QTime(12, 0), newYork), newYork, {});
    ASSERT_EQ(hours.size(), 25);
    EXPECT_FALSE(WeatherCalendarState::hourLabel(hours.at(0), std::nullopt, newYork)
                     .contains(QStringLiteral("ED")));
    const QString first = WeatherCalendarState::hourLabel(hours.at(1), hours.at(0), newYork);
    const QString second = WeatherCalendarState::hourLabel(hours.at(2), hours.at(1), newYork);
    EXPECT_EQ(second, first + QLatin1Char(' ') + newYork.abbreviation(hours.at(2)));
    EXPECT_NE(WeatherCalendarState::slotID(hours.at(1)), WeatherCalendarState::slotID(hours.at(2)));
    EXPECT_EQ(WeatherCalendarState::slotID(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)), "h0");
    EXPECT_EQ(WeatherCalendarState::slotID(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)),
              "h1700000000");
}

TEST_F(LookupTest, GmtTexts)
{
    const QDateTime when = at(QDate(2026, 1, 15), 12, 0, utc);
    struct Case {
        int offset;
        QString expected;
    };
    const Case cases[] = {
        {0, "GMT"},          {3600, "GMT+1"},    {-12600, "GMT\u22123:30"}, {19800, "GMT+5:30"},
        {20700, "GMT+5:45"}, {1800, "GMT+0:30"}, {-18000, "GMT\u22125"},    {3630, "GMT+1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(WeatherCalendarState::gmtText(QTimeZone(c.offset), when), c.expected);
    }
}

TEST_F(LookupTest, AnAllDayChipCountsByDate)
{
    WeatherCalendarState state;
    // 1 November 2026 has 25 hours in New York: still one day, "All day".
    const CalendarEvent longDay = allDay("long", QDate(2026, 11, 1), 1);
    EXPECT_EQ(longDay.start.secsTo(longDay.end), 25 * 3600);
    EXPECT_EQ(AgendaList::kindText(longDay, state), QStringLiteral("All day"));
    EXPECT_EQ(AgendaList::kindText(allDay("two", QDate(2026, 3, 9), 2), state),
              QStringLiteral("Multiday"));
    const CalendarEvent fullDay = timed("full", at(QDate(2026, 3, 5), 9, 0, newYork), 86400);
    EXPECT_EQ(AgendaList::kindText(fullDay, state), QStringLiteral("Multiday"));
    // Seen from Tokyo the same all-day event keeps its one date.
    state.setCityZone(tokyo);
    EXPECT_EQ(AgendaList::kindText(allDay("fifth", QDate(2026, 3, 5), 1), state),
              QStringLiteral("All day"));
}
