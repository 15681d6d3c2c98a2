#include "PanelFixture.h"

#include "WeatherCalendar/PanelCalendar.h"

#include <QKeyEvent>

using CalendarKit::CalendarEvent;
using View = WeatherCalendarState::View;

namespace {
class StateTest : public PanelFixture {
protected:
    QDateTime day(int month, int d, const QTimeZone& zone) const
    {
        return PanelCalendar::dayStart(QDate(2026, month, d), zone);
    }
};
} // namespace

TEST_F(StateTest, StartsOnTodayInTheDayViewWithNothingOpen)
{
    WeatherCalendarState state;
    EXPECT_EQ(state.view(), View::day);
    EXPECT_EQ(state.dailyCount(), 1);
    EXPECT_EQ(state.selectedDate(), day(3, 5, newYork));
    EXPECT_FALSE(state.detailsOpen());
    EXPECT_TRUE(state.hourlyShown());
    EXPECT_TRUE(state.agendaShown());
    EXPECT_FALSE(state.useMyTime());
    EXPECT_EQ(state.cityZone().id(), newYork.id());
    EXPECT_EQ(state.dailyWindow(), (IntRange{0, 0}));
    EXPECT_EQ(state.calendarWindow(), (IntRange{0, 0}));
    EXPECT_EQ(state.timelineWindow(), (IntRange{0, 7}));
    EXPECT_EQ(state.scrollRequest(), 0);
    EXPECT_EQ(state.timelineScrollTick(), 0);
    EXPECT_FALSE(state.panelOnScreen());
}

TEST_F(StateTest, AnEqualAssignmentNotifiesNobody)
{
    WeatherCalendarState state;
    int changes = 0;
    QObject::connect(&state, &WeatherCalendarState::changed, [&] { ++changes; });
    state.setDailyCount(1);
    state.setDailyWindow({0, 0});
    state.setSelectedEventID(std::nullopt);
    state.setUseMyTime(false);
    state.setCityZone(QTimeZone("America/New_York"));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(state.scrollRequest(), 0);
    state.setDailyWindow({0, 2});
    EXPECT_EQ(changes, 1);
}

TEST_F(StateTest, SelectingTakesTheDayOfTheZoneInEffect)
{
    WeatherCalendarState state;
    state.setCityZone(tokyo);
    // 23:59 on 10 March in New York is already 11 March in Tokyo.
    const QDateTime lateEvening = at(QDate(2026, 3, 10), 23, 59, newYork);
    state.select(lateEvening);
    EXPECT_EQ(state.selectedDate(), day(3, 11, tokyo));
    state.setUseMyTime(true);
    state.select(lateEvening);
    EXPECT_EQ(state.selectedDate(), day(3, 10, newYork));
}

TEST_F(StateTest, ShowingAViewAgainReturnsToTheDay)
{
    WeatherCalendarState state;
    state.select(day(3, 9, newYork));
    state.openDetails();
    state.show(View::month);
    EXPECT_EQ(state.view(), View::month);
    state.show(View::month);
    EXPECT_EQ(state.view(), View::day);
    EXPECT_EQ(state.dailyCount(), 1);
    EXPECT_EQ(state.selectedDate(), day(3, 5, newYork));
    EXPECT_FALSE(state.detailsOpen());

    state.show(View::month);
    state.pickDate(day(3, 12, newYork));
    state.show(View::year);
    EXPECT_EQ(state.view(), View::year);
    EXPECT_FALSE(state.agendaDate());
    EXPECT_FALSE(state.pickedMonth());
    EXPECT_EQ(state.selectedDate(), day(3, 12, newYork));
}

TEST_F(StateTest, PickingAShorterMonthCapsTheDay)
{
    WeatherCalendarState state;
    state.select(day(1, 31, newYork));
    state.setAgendaDate(day(1, 31, newYork));
    state.pickMonth(day(2, 10, newYork));
    EXPECT_EQ(state.pickedMonth(), day(2, 1, newYork));
    EXPECT_EQ(state.selectedDate(), day(2, 28, newYork));
    EXPECT_FALSE(state.agendaDate());
}

TEST_F(StateTest, GoingTodayInTheYearViewKeepsWhatWasOpen)
{
    struct Case {
        const char* name;
        bool picked;
        bool agenda;
        bool expectPicked;
        bool expectAgenda;
    };
    const Case cases[] = {
        {"picked month and agenda", true, true, true, true},
        {"picked month only", true, false, true, false},
        {"neither", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WeatherCalendarState state;
        state.show(View::year);
        if (c.picked)
            state.pickMonth(day(8, 3, newYork));
        if (c.agenda)
            state.pickDate(day(8, 3, newYork));
        state.goToday();
        EXPECT_EQ(state.selectedDate(), day(3, 5, newYork));
        EXPECT_EQ(state.pickedMonth().has_value(), c.expectPicked);
        if (c.expectPicked) {
            EXPECT_EQ(*state.pickedMonth(), day(3, 1, newYork));
        }
        EXPECT_EQ(state.agendaDate().has_value(), c.expectAgenda);
        if (c.expectAgenda) {
            EXPECT_EQ(*state.agendaDate(), day(3, 5, newYork));
        }
    }
}

TEST_F(StateTest, TappingTheSelectedDayTogglesTheDetails)
{
    WeatherCalendarState state;
    state.tapDay(day(3, 5, newYork));
    EXPECT_TRUE(state.detailsOpen());
    state.setSelectedEventID(QStringLiteral("e1"));
    state.tapDay(at(QDate(2026, 3, 5), 15, 0, newYork));
    EXPECT_FALSE(state.detailsOpen());
    EXPECT_FALSE(state.selectedEventID());
    state.tapDay(day(3, 8, newYork));
    EXPECT_TRUE(state.detailsOpen());
    EXPECT_EQ(state.selectedDate(), day(3, 8, newYork));
}

TEST_F(StateTest, SwitchingZonesKeepsTheCalendarDays)
{
    WeatherCalendarState state;
    state.setCityZone(tokyo);
    state.show(View::month);
    state.select(day(3, 5, tokyo));
    state.setAgendaDate(day(3, 7, tokyo));
    const qint64 before = state.scrollRequest();
    state.setUseMyTime(true);
    EXPECT_EQ(state.selectedDate(), day(3, 5, newYork));
    EXPECT_EQ(state.agendaDate(), day(3, 7, newYork));
    EXPECT_EQ(state.scrollRequest(), before + 1);
    state.setUseMyTime(true);
    EXPECT_EQ(state.scrollRequest(), before + 1);
    EXPECT_EQ(state.view(), View::month);
}

TEST_F(StateTest, PagingTheTimelineMovesEightColumnsWithinTheDay)
{
    QList<QDateTime> hours;
    for (int i = 0; i < 24; ++i)
        hours << day(3, 5, newYork).addSecs(3600 * i);
    struct Case {
        IntRange window;
        int step;
        int count;
        int expected;
    };
    const Case cases[] = {
        {{0, 7}, 1, 24, 8},  {{8, 15}, 1, 24, 16}, {{16, 23}, 1, 24, 16},
        {{0, 7}, -1, 24, 0}, {{0, 4}, 1, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.lower << " step " << c.step);
        WeatherCalendarState state;
        state.setTimelineWindow(c.window);
        state.pageTimeline(c.step, hours.mid(0, c.count));
        EXPECT_EQ(state.timelineScrollTarget(), hours.at(c.expected));
        EXPECT_TRUE(state.timelineScrollAnimated());
        EXPECT_EQ(state.timelineScrollTick(), 1);
    }
    WeatherCalendarState state;
    state.pageTimeline(1, {});
    EXPECT_EQ(state.timelineScrollTick(), 0);
}

TEST_F(StateTest, ZoneLabelAndWhetherZonesDiffer)
{
    WeatherCalendarState state;
    state.setCityZone(QTimeZone("Etc/UTC"));
    EXPECT_EQ(state.zoneLabel(), QStringLiteral("UTC time (GMT)"));
    state.setCityZone(QTimeZone("Asia/Kolkata"));
    EXPECT_EQ(state.zoneLabel(), QStringLiteral("Kolkata time (GMT+5:30)"));
    EXPECT_TRUE(state.zonesDiffer());
    state.setUseMyTime(true);
    EXPECT_EQ(state.zoneLabel(), QStringLiteral("My time (GMT\u22125)"));
    // Another name for the computer's own offset is no choice to offer.
    state.setCityZone(QTimeZone("America/Toronto"));
    EXPECT_FALSE(state.zonesDiffer());
    state.setCityZone(QTimeZone("America/New_York"));
    EXPECT_FALSE(state.zonesDiffer());
}

TEST_F(StateTest, ResetReturnsHomeAndToCityTime)
{
    WeatherCalendarState state;
    state.setCityZone(tokyo);
    state.setUseMyTime(true);
    state.show(View::year);
    state.setYearCount(12);
    state.setMonthCount(3);
    state.setHourlyShown(false);
    state.resetForTesting();
    EXPECT_EQ(state.view(), View::day);
    EXPECT_EQ(state.monthCount(), 1);
    EXPECT_EQ(state.yearCount(), 1);
    EXPECT_TRUE(state.hourlyShown());
    EXPECT_FALSE(state.useMyTime());
    EXPECT_EQ(state.selectedDate(), day(3, 5, tokyo)); // My Time's today, kept as a day
}

TEST_F(StateTest, ViewRawValues)
{
    EXPECT_EQ(WeatherCalendarState::viewFromRaw("month"), View::month);
    EXPECT_EQ(WeatherCalendarState::viewFromRaw("Month"), std::nullopt);
    EXPECT_EQ(WeatherCalendarState::rawValue(View::year), QStringLiteral("year"));
}

namespace {
class KeyTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        owned = std::make_unique<CalendarModel>();
        fill(model(), {CalendarEvent{.id = "a",
                                     .title = "Standup",
                                     .start = at(QDate(2026, 3, 5), 9, 0, newYork),
                                     .end = at(QDate(2026, 3, 5), 9, 30, newYork),
                                     .calendarID = "work"}});
    }
    bool press(WeatherCalendarState& state, int key,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return state.handleKey(event, model());
    }
    void TearDown() override
    {
        owned.reset();
        StateTest::TearDown();
    }
    CalendarModel& model() { return *owned; }
    std::unique_ptr<CalendarModel> owned;
};
} // namespace

TEST_F(KeyTest, ArrowsMoveTheDayAndTheAgendaFollows)
{
    WeatherCalendarState state;
    state.select(day(12, 31, newYork));
    EXPECT_TRUE(press(state, Qt::Key_Right));
    EXPECT_EQ(state.selectedDate(), PanelCalendar::dayStart(QDate(2027, 1, 1), newYork));
    EXPECT_TRUE(press(state, Qt::Key_Left, Qt::ShiftModifier));
    EXPECT_EQ(state.selectedDate(), day(12, 31, newYork));

    state.show(View::month);
    state.select(day(5, 10, newYork));
    press(state, Qt::Key_Right);
    EXPECT_FALSE(state.agendaDate());
    state.pickDate(day(5, 10, newYork));
    press(state, Qt::Key_Right);
    EXPECT_EQ(state.selectedDate(), day(5, 11, newYork));
    EXPECT_EQ(state.agendaDate(), day(5, 11, newYork));
}

TEST_F(KeyTest, DownAndReturnOpenUpCloses)
{
    WeatherCalendarState state;
    EXPECT_TRUE(press(state, Qt::Key_Up)); // used even when nothing changes
    EXPECT_TRUE(press(state, Qt::Key_Return));
    EXPECT_TRUE(state.detailsOpen());
    EXPECT_TRUE(press(state, Qt::Key_Enter));
    EXPECT_TRUE(state.detailsOpen());
    state.setSelectedEventID(QStringLiteral("a"));
    press(state, Qt::Key_Up);
    EXPECT_FALSE(state.detailsOpen());
    EXPECT_FALSE(state.selectedEventID());
    press(state, Qt::Key_Down);
    EXPECT_TRUE(state.detailsOpen());

    state.show(View::month);
    press(state, Qt::Key_Down);
    EXPECT_EQ(state.agendaDate(), state.selectedDate());
    press(state, Qt::Key_Up);
    EXPECT_FALSE(state.agendaDate());
    // A selected id that no event of the day has opens the agenda instead.
    state.setSelectedEventID(QStringLiteral("elsewhere"));
    press(state, Qt::Key_Return);
    EXPECT_EQ(state.agendaDate(), state.selectedDate());
}

// The page keys scroll an open agenda and are the panel's own otherwise.
TEST_F(KeyTest, PageKeysPageAnOpenAgendaOnly)
{
    WeatherCalendarState state;
    QList<int> pages;
    QObject::connect(&state, &WeatherCalendarState::agendaPaged,
                     [&pages](int direction) { pages << direction; });
    EXPECT_FALSE(press(state, Qt::Key_PageDown)) << "day view";
    state.show(View::month);
    EXPECT_FALSE(press(state, Qt::Key_PageDown)) << "no agenda open";
    press(state, Qt::Key_Return);
    ASSERT_TRUE(state.agendaDate());
    EXPECT_TRUE(press(state, Qt::Key_PageDown));
    EXPECT_TRUE(press(state, Qt::Key_PageUp));
    EXPECT_EQ(pages, (QList<int>{1, -1}));
    EXPECT_EQ(state.agendaDate(), state.selectedDate()) << "the day stays";
}

TEST_F(KeyTest, OtherKeysAreLeftToThePanel)
{
    WeatherCalendarState state;
    for (int key : {int(Qt::Key_Tab), int(Qt::Key_A), int(Qt::Key_7), int(Qt::Key_Space)}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(press(state, key));
    }
    EXPECT_FALSE(state.handleKey(127, model()));
    EXPECT_FALSE(state.handleKey(0, model()));
    EXPECT_EQ(state.scrollRequest(), 0);
}
