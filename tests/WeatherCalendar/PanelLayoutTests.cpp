#include "PanelFixture.h"

#include "WeatherCalendar/CalendarStrip.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelLayout.h"

using CalendarKit::CalendarEvent;

namespace {
class LayoutTest : public PanelFixture {
protected:
    QDateTime nine() const { return at(QDate(2026, 3, 5), 9, 0, newYork); }
    CalendarEvent span(const QString& id, int fromMinutes, int toMinutes) const
    {
        return {.id = id,
                .start = nine().addSecs(fromMinutes * 60),
                .end = nine().addSecs(toMinutes * 60)};
    }
};
} // namespace

TEST_F(LayoutTest, LanesKeepShortEventsHalfAnHour)
{
    struct Case {
        const char* name;
        QList<CalendarEvent> events;
        int lanes;
    };
    const Case cases[] = {
        {"overlapping", {span("a", 0, 60), span("b", 30, 90)}, 2},
        {"back to back", {span("a", 0, 60), span("b", 60, 120)}, 1},
        {"short, then inside its half hour", {span("a", 0, 10), span("b", 20, 40)}, 2},
        {"short, then at its half hour", {span("a", 0, 10), span("b", 30, 40)}, 1},
        {"given in reverse", {span("b", 30, 90), span("a", 0, 60)}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WeatherCalendarState::lanes(c.events).size(), c.lanes);
    }
    // Same start: the one ending first comes first.
    const auto lanes = WeatherCalendarState::lanes({span("long", 0, 120), span("short", 0, 30)});
    ASSERT_EQ(lanes.size(), 2);
    EXPECT_EQ(lanes.at(0).first().id, "short");
}

TEST_F(LayoutTest, SegmentsInAnHourColumn)
{
    const QDateTime dayStart = PanelCalendar::dayStart(QDate(2026, 3, 5), newYork);
    const QDateTime dayEnd = dayStart.addSecs(86400);
    struct Case {
        int hour;
        QDateTime windowEnd;
        double x0;
        double x1;
    };
    const Case cases[] = {{9, dayEnd, 23, 92},
                          {10, dayEnd, 0, 92},
                          {11, dayEnd, 0, 0},
                          {10, dayStart.addSecs(10 * 3600 + 1800), 0, 46}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        const auto s = WCLayout::segment(nine().addSecs(900), nine().addSecs(7200),
                                         dayStart.addSecs(c.hour * 3600), dayStart, c.windowEnd);
        EXPECT_DOUBLE_EQ(s.x0, c.x0);
        EXPECT_DOUBLE_EQ(s.x1, c.x1);
    }
}

TEST_F(LayoutTest, CardsThatFit)
{
    struct Case {
        qint64 count;
        double available;
        qint64 expected;
    };
    const Case cases[] = {{7, 320, 3}, {7, 319, 2}, {7, 50, 1}, {2, 1000, 2}, {0, 1000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(WCLayout::fitting(c.count, 100, 10, c.available), c.expected);
    }
}

TEST_F(LayoutTest, TheSlotHoldingAMomentIsTheHourItFallsIn)
{
    // Tokyo's day of 8 March 2026 read against an Indian moment: half past the hour there.
    const QList<QDateTime> hours = WeatherCalendarState::slotStarts(
        at(QDate(2026, 3, 8), 0, 0, tokyo), tokyo, at(QDate(2026, 3, 8), 0, 0, tokyo));
    const QTimeZone india("Asia/Kolkata");
    struct Case {
        QDateTime moment;
        qsizetype expected;
    };
    const Case cases[] = {
        {at(QDate(2026, 3, 8), 0, 0, tokyo), 0},    {at(QDate(2026, 3, 8), 13, 0, india), 16},
        {at(QDate(2026, 3, 8), 16, 59, tokyo), 16}, {at(QDate(2026, 3, 8), 23, 30, tokyo), 23},
        {at(QDate(2026, 3, 9), 0, 0, tokyo), -1},   {at(QDate(2026, 3, 7), 23, 59, tokyo), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TimelineLayout::slotHolding(hours, c.moment), c.expected);
    }
    EXPECT_EQ(TimelineLayout::slotHolding({}, hours.first()), -1);
}

TEST_F(LayoutTest, ChipTexts)
{
    struct Case {
        qint64 seconds;
        std::optional<QString> expected;
    };
    const Case cases[] = {{0, std::nullopt}, {-600, std::nullopt}, {3599, "59m"},
                          {3600, "1h"},      {5400, "1h 30m"},     {3 * 86400, "72h"},
                          {45 * 60, "45m"},  {59, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(EventChipTest::durationText({.start = nine(), .end = nine().addSecs(c.seconds)}),
                  c.expected);
    }
    const QDateTime two = at(QDate(2026, 3, 5), 14, 0, newYork);
    const QString onTheHour = EventChipTest::timeText(two, newYork);
    EXPECT_TRUE(onTheHour.startsWith(QStringLiteral("2"))) << onTheHour.toStdString();
    EXPECT_FALSE(onTheHour.contains(QLatin1Char(':')));
    EXPECT_TRUE(
        EventChipTest::timeText(two.addSecs(300), newYork).contains(QStringLiteral("2:05")));
    EXPECT_TRUE(EventChipTest::timeText(two, tokyo).startsWith(QStringLiteral("4")));
}

TEST_F(LayoutTest, CyclicSteps)
{
    EXPECT_EQ(WeatherCalendarState::next(12, {1, 3, 12}), 1);
    EXPECT_EQ(WeatherCalendarState::next(3, {1, 3, 12}), 12);
    EXPECT_EQ(WeatherCalendarState::next(5, {1, 3, 12}), 1);
    EXPECT_EQ(WeatherCalendarState::next(1, {1, 3, 7}), 3);
}

TEST_F(LayoutTest, BandLanesPackByDays)
{
    WeatherCalendarState state;
    auto allDay = [&](const QString& id, int from, int days) {
        const QDate first = QDate(2026, 3, 5).addDays(from);
        return CalendarEvent{.id = id,
                             .start = PanelCalendar::dayStart(first, newYork),
                             .end = PanelCalendar::dayStart(first.addDays(days), newYork),
                             .isAllDay = true};
    };
    auto range = [&](const CalendarEvent& e) { return state.dayRange(e); };
    // A 0…2, B 1…1, C 3…4: A and C share the first lane.
    const auto lanes = DayStrip::bandLanes(
        {allDay("C", 3, 2), allDay("B", 1, 1), allDay("A", 0, 3)}, {0, 6}, range);
    ASSERT_EQ(lanes.size(), 2);
    EXPECT_EQ(lanes.at(0).size(), 2);
    EXPECT_EQ(lanes.at(0).at(0).event.id, "A");
    EXPECT_EQ(lanes.at(0).at(1).event.id, "C");
    EXPECT_EQ(lanes.at(1).at(0).event.id, "B");
    EXPECT_EQ(lanes.at(0).at(0).days, (IntRange{0, 2}));

    const QDateTime nine = at(QDate(2026, 3, 5), 9, 0, newYork);
    const CalendarEvent full{.id = "full", .start = nine, .end = nine.addSecs(86400)};
    const CalendarEvent almost{.id = "almost", .start = nine, .end = nine.addSecs(86399)};
    const auto timed = DayStrip::bandLanes({full, almost}, {0, 6}, range);
    ASSERT_EQ(timed.size(), 1);
    EXPECT_EQ(timed.at(0).at(0).event.id, "full");
    EXPECT_EQ(timed.at(0).at(0).days, (IntRange{0, 1}));
    // Outside the window: no band.
    EXPECT_TRUE(DayStrip::bandLanes({allDay("far", 20, 1)}, {0, 6}, range).isEmpty());
}

TEST_F(LayoutTest, BandLanesNeedAccessAndLookFiveMonthsAround)
{
    CalendarModel model;
    const QDate inApril(2026, 4, 20);
    const CalendarEvent april{.id = "april",
                              .start = PanelCalendar::dayStart(inApril, newYork),
                              .end = PanelCalendar::dayStart(inApril.addDays(1), newYork),
                              .isAllDay = true};
    fill(model, {april});
    WeatherCalendarState state;
    state.setDailyWindow({40, 50});
    EXPECT_EQ(DayStrip::bandLanes(state, model).size(), 1);
    model.setAccessForTesting(false);
    model.setEventsForTesting({april}, {}, {});
    CalendarModel closed;
    EXPECT_TRUE(DayStrip::bandLanes(state, closed).isEmpty());
}

TEST_F(LayoutTest, StripWindowPagingAndReveal)
{
    EXPECT_EQ(DayStrip::window(123, 5 * 124 + 28).lower, -364);
    EXPECT_EQ(DayStrip::window(122, 5 * 124 + 28).lower, -365);
    EXPECT_EQ(DayStrip::window(0, 112 + 28), (IntRange{-365, -365}));
    struct Reveal {
        qint64 d;
        qint64 expected;
    };
    for (const auto& c : {Reveal{-3, -3}, Reveal{2, 0}, Reveal{9, 5}, Reveal{4, 0}, Reveal{5, 1}}) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(DayStrip::revealTarget(c.d, 5), c.expected);
    }
    EXPECT_EQ(DayStrip::pageTarget({-365, -361}, -1, 5), -365);
    EXPECT_EQ(DayStrip::pageTarget({0, 4}, 1, 5), 5);
    EXPECT_EQ(DayStrip::pageTarget({359, 363}, 1, 5), 361);
    EXPECT_EQ(DayStrip::visibleColumns(1440, 7), 7);
    EXPECT_EQ(DayStrip::visibleColumns(300, 7), 1);
    EXPECT_EQ(DayStrip::visibleColumns(1440, 0), 1);
    EXPECT_DOUBLE_EQ(DayStrip::anchor(DayStrip::length(1)), 14.0 / 28.0);
    EXPECT_DOUBLE_EQ(DayStrip::anchor(DayStrip::length(5)), 14.0 / (5 * 112 + 48 + 28 - 112));
}

TEST_F(LayoutTest, TimelineSegmentsBridgeColumnsAndCarryTheirTitle)
{
    const QDateTime dayStart = PanelCalendar::dayStart(QDate(2026, 3, 5), newYork);
    const QDateTime windowEnd = dayStart.addSecs(24 * 3600);
    auto hour = [&](int h) { return dayStart.addSecs(h * 3600); };
    // 10:50 to 11:00 is drawn as half an hour.
    const CalendarEvent shortOne{.id = "s", .start = hour(10).addSecs(50 * 60), .end = hour(11)};
    const auto ten =
        TimelineLayout::segment(shortOne, hour(10), 10, dayStart, windowEnd, false, {10, 11});
    EXPECT_NEAR(ten.x0, 76.7, 0.05);
    EXPECT_NEAR(ten.width, 23.3, 0.05);
    EXPECT_TRUE(ten.startsHere);
    EXPECT_FALSE(ten.endsHere);
    EXPECT_NEAR(ten.labelWidth, 36, 0.05);
    const auto eleven =
        TimelineLayout::segment(shortOne, hour(11), 11, dayStart, windowEnd, false, {10, 11});
    EXPECT_DOUBLE_EQ(eleven.x0, 0);
    EXPECT_NEAR(eleven.width, 30.7, 0.05);
    EXPECT_TRUE(eleven.endsHere);
    EXPECT_TRUE(TimelineLayout::touches(shortOne, hour(11)));
    EXPECT_FALSE(TimelineLayout::touches(shortOne, hour(12)));

    // Three hours from 06:00 with 0…7 in view: the title stops at the last column in view.
    const CalendarEvent three{.id = "t", .start = hour(6), .end = hour(9)};
    const auto six = TimelineLayout::segment(three, hour(6), 6, dayStart, windowEnd, false, {0, 7});
    EXPECT_DOUBLE_EQ(six.width, 100);
    EXPECT_DOUBLE_EQ(six.labelWidth, 186);
    const auto eight =
        TimelineLayout::segment(three, hour(8), 8, dayStart, windowEnd, false, {0, 7});
    EXPECT_FALSE(eight.cutAfter);
    const auto seven =
        TimelineLayout::segment(three, hour(7), 7, dayStart, windowEnd, false, {0, 7});
    EXPECT_TRUE(seven.cutAfter);

    // Scrolled to column 5: an event from 03:00 shows its title there, cut before.
    const CalendarEvent early{.id = "e", .start = hour(3), .end = hour(7)};
    const auto five =
        TimelineLayout::segment(early, hour(5), 5, dayStart, windowEnd, false, {5, 12});
    EXPECT_TRUE(five.cutBefore);
    EXPECT_TRUE(five.showsTitle);
    EXPECT_FALSE(five.startsHere);
    // Begun before the day: cut in column 0 whatever is in view.
    const CalendarEvent overnight{
        .id = "o", .start = dayStart.addSecs(-3600), .end = hour(1).addSecs(1800)};
    EXPECT_TRUE(TimelineLayout::segment(overnight, hour(0), 0, dayStart, windowEnd, false, {3, 10})
                    .cutBefore);

    EXPECT_EQ(TimelineLayout::visibleColumns(300, 24), 1);
    EXPECT_EQ(TimelineLayout::visibleColumns(1000, 24), 7);
    EXPECT_EQ(TimelineLayout::visibleColumns(3000, 24), 8);
    EXPECT_DOUBLE_EQ(TimelineLayout::width(7), 692);
    EXPECT_EQ(TimelineLayout::window(0, 0, 0), (IntRange{0, 0}));
    EXPECT_EQ(TimelineLayout::window(1600, 820, 24), (IntRange{16, 23}));
}

TEST_F(LayoutTest, CalendarStripPagesByItsCardsAndCentresTheSelectedMonth)
{
    using Kind = CalendarStrip::Kind;
    EXPECT_EQ(CalendarStrip::visibleCards(Kind::month, 1000, 3), 3);
    EXPECT_EQ(CalendarStrip::visibleCards(Kind::month, 400, 3), 1);
    struct Page {
        Kind kind;
        IntRange window;
        int step;
        qint64 visible;
        qint64 target;
    };
    const Page pages[] = {
        {Kind::month, {0, 2}, 1, 3, 3},        {Kind::month, {3, 5}, 1, 3, 6},
        {Kind::month, {57, 59}, 1, 3, 58},     {Kind::month, {58, 60}, 1, 3, 58},
        {Kind::month, {-60, -58}, -1, 3, -60}, {Kind::year, {49, 50}, -1, 2, 47},
        {Kind::year, {49, 50}, 1, 2, 49},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.window.lower);
        EXPECT_EQ(CalendarStrip::pageTarget(p.kind, p.window, p.step, p.visible), p.target);
    }
    auto& state = WeatherCalendarState::shared();
    state.resetForTesting();
    state.setCityZone(newYork);
    state.select(at(QDate(2027, 5, 10), 12, 0, newYork)); // 14 months after March 2026
    EXPECT_EQ(CalendarStrip::selectedOffset(Kind::month, state), 14);
    EXPECT_EQ(CalendarStrip::selectedOffset(Kind::year, state), 1);
    state.select(at(QDate(2025, 12, 31), 12, 0, newYork));
    EXPECT_EQ(CalendarStrip::selectedOffset(Kind::month, state), -3);
    EXPECT_EQ(CalendarStrip::selectedOffset(Kind::year, state), -1);
    state.resetForTesting();
}
