// The weather-and-calendar suite: the real panel of an isolated run with fixed forecasts and
// twelve in-memory appointments, driven by clicks on its recorded frames, key presses and
// changes of its state, section after section, until Esc closes it. Every date is worked out
// in the panel's zone as it was when the suite began.

#include "Calendar/CalendarModel.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingLayer.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Appearance.h"
#include "Platform/Platform.h"
#include "Platform/Screens.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Snapshot.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/SuiteProbes.h"
#include "SelfCheck/Suites/Suites.h"
#include "SelfCheck/Suites/WeatherCalendarRun.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QKeyEvent>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <optional>

namespace FloatingCalculatorSelfTest {

namespace weatherCalendar {
namespace {

// The fixture's forecasts: ten days from today, 72 hours from today's midnight.
const QStringList symbols{
    QStringLiteral("sun.max"),   QStringLiteral("cloud.rain"),      QStringLiteral("cloud.sun"),
    QStringLiteral("cloud"),     QStringLiteral("cloud.bolt.rain"), QStringLiteral("cloud.fog"),
    QStringLiteral("wind"),      QStringLiteral("cloud.drizzle"),   QStringLiteral("sun.max"),
    QStringLiteral("cloud.snow")};

void buildFixtures(Run& run)
{
    const QDateTime now = WeatherCalendarState::now();
    for (int i = 0; i < 10; ++i)
        run.fixtureDaily.append({.date = WeatherForecastKit::referenceDate(run.day(i)),
                                 .highCelsius = 18,
                                 .lowCelsius = 9,
                                 .symbolName = symbols.at(i),
                                 .conditionDescription = QStringLiteral("TEST ") + symbols.at(i),
                                 .precipitationChance = 0.2});
    for (int n = 0; n < 72; ++n)
        run.fixtureHourly.append(
            {.date = WeatherForecastKit::referenceDate(run.today.addSecs(qint64(n) * 3600)),
             .temperatureCelsius = 14,
             .feelsLikeCelsius = 13,
             .symbolName = symbols.at(n % 10),
             .conditionDescription = QStringLiteral("TEST"),
             .precipitationChance = 0.1,
             .precipitationAmountMillimeters = 0});
    run.fixtureSnapshot = {.locationName = QStringLiteral("Test City"),
                           .temperatureCelsius = 14,
                           .feelsLikeCelsius = 13,
                           .humidityFraction = 0.6,
                           .visibilityMeters = 10000,
                           .pressureHectopascals = 1015,
                           .symbolName = QStringLiteral("sun.max"),
                           .conditionDescription = QStringLiteral("Sunny"),
                           .asOf = WeatherForecastKit::referenceDate(now)};

    run.fixtureSources = {
        {QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#0A84FF"), true},
        {QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("#FF9500"), true},
        {QStringLiteral("holidays"), QStringLiteral("Holidays"), QStringLiteral("#34C759"), false}};
    const auto colour = [&run](const QString& calendar) {
        for (const CalendarSource& source : run.fixtureSources)
            if (source.id == calendar)
                return source.colorHex;
        return std::optional<QString>{};
    };
    const auto event = [&](const QString& id, const QString& title, const QString& calendar,
                           const QDateTime& start, const QDateTime& end, bool allDay = false) {
        run.fixtureEvents.append({.id = id,
                                  .title = title,
                                  .start = start,
                                  .end = end,
                                  .isAllDay = allDay,
                                  .calendarID = calendar,
                                  .calendarColorHex = colour(calendar)});
    };
    // The broken-fixture run moves the design review an hour later.
    const auto spanValue = SuiteFixtures::value(suiteName, QStringLiteral("span start hour"));
    const int spanHour = spanValue && spanValue->isDouble() ? spanValue->toInt() : 13;
    const QString work = QStringLiteral("work");
    const QString home = QStringLiteral("home");
    const QDateTime& t = run.tomorrow;
    event(QStringLiteral("span"), QStringLiteral("Design review"), work, run.at(t, spanHour, 0),
          run.at(t, spanHour + 2, 0));
    event(QStringLiteral("partial"), QStringLiteral("Call with Maren"), home, run.at(t, 13, 30),
          run.at(t, 15, 15));
    event(QStringLiteral("long"), QStringLiteral("Workshop"), work, run.at(t, 16, 0),
          run.at(t, 18, 0));
    event(QStringLiteral("m1"), QStringLiteral("Stand-up"), work, run.at(t, 9, 0),
          run.at(t, 9, 15));
    event(QStringLiteral("m2"), QStringLiteral("Coffee"), home, run.at(t, 9, 20), run.at(t, 9, 40));
    event(QStringLiteral("m3"), QStringLiteral("Inbox"), work, run.at(t, 9, 45), run.at(t, 10, 0));
    event(QStringLiteral("early"), QStringLiteral("Night shift"), work, run.at(run.today, 23, 0),
          run.at(t, 1, 30));
    event(QStringLiteral("late"), QStringLiteral("Late show"), home, run.at(t, 22, 30),
          run.at(run.dayAfter, 1, 0));
    event(QStringLiteral("holiday"), QStringLiteral("Public Holiday"), QStringLiteral("holidays"),
          t, run.dayAfter, true);
    event(QStringLiteral("trip"), QStringLiteral("Conference"), work, run.at(run.yesterday, 9, 0),
          run.at(run.dayAfter, 17, 0));
    event(QStringLiteral("dawn"), QStringLiteral("Early call"), work, run.at(run.today, 0, 30),
          run.at(run.today, 1, 30));
    event(QStringLiteral("blip"), QStringLiteral("Pay invoice"), home, run.at(t, 11, 20),
          run.at(t, 11, 20));
    run.fixtureDetails.insert(QStringLiteral("span"), {.location = QStringLiteral("Room 4"),
                                                       .notes = QStringLiteral("Bring the plan"),
                                                       .alertMinutesBefore = 15,
                                                       .isRecurring = true,
                                                       .calendarWritable = true});
}

} // namespace

// ---- Opening, daily strip and day selection -------------------------------------------------

void openingChecks(Run& run)
{
    const auto composition = run.host.compositionFrame();
    const FloatingPanel* panel = run.host.panel();
    check(run.host.isVisible(), QStringLiteral("Weather & Calendar opens"));
    check(FloatingToolIDs::allowedEdges(FloatingToolID::weatherCalendar) ==
              QList<FloatingCollectionEdge>{FloatingCollectionEdge::top,
                                            FloatingCollectionEdge::bottom},
          QStringLiteral("only Top and Bottom are offered"));
    if (composition) {
        check(near(composition->midX(), run.screenFrame.midX(), 2),
              QStringLiteral("centred horizontally"), [&] { return rect(composition); });
        check(near(composition->maxY(), run.screenFrame.maxY() - 16, 2),
              QStringLiteral("at the Top, under the menu bar"), [&] { return rect(composition); });
    }
    if (const auto strip = run.frame(QStringLiteral("wc.daily.strip")))
        check(near(strip->width, 112, 1.5), QStringLiteral("one daily card to start"),
              [&] { return CheckUtilities::decimal(strip->width); });
    check(run.sameDay(run.state.selectedDate(), run.today) &&
              run.recorded(QStringLiteral("wc.day.0")),
          QStringLiteral("that card is today"));
    check(!run.state.detailsOpen() && run.recorded(QStringLiteral("wc.context")),
          QStringLiteral("details closed; the city shows above the card"));
    check(run.recorded(QStringLiteral("wc.dailyCount.says.3 days")),
          QStringLiteral("the daily pill says what a click shows next: 3 days"));
    check(panel && panel->level() == FloatingLayers::level(FloatingLayer::collections),
          QStringLiteral("on the collections tier"));
    // X11 has no rule that puts a window on every desktop unasked: the panel keeps to the
    // desktop it was opened on, which is what this asks.
    check(panel && panel->isOnActiveSpace(),
          QStringLiteral("Desktop Spaces only, like the other tools (not over full-screen apps)"));
    shot(QStringLiteral("wc-today"));
}

void dailyStripChecks(Run& run)
{
    run.state.select(run.tomorrow);
    settle(400);
    const qint64 fits = run.fit(112, 12);
    for (const qint64 k : {3, 7, 1}) {
        run.click(QStringLiteral("wc.dailyCount"));
        settle(600);
        const qint64 visible = std::min(k, fits);
        const auto strip = run.frame(QStringLiteral("wc.daily.strip"));
        check(run.state.dailyCount() == k &&
                  near(width(strip), double(visible) * 112 + double(visible - 1) * 12, 1.5),
              QStringLiteral("daily count → %1 (%2 visible)").arg(k).arg(visible), [&] {
                  return QString::number(run.state.dailyCount()) + QLatin1Char(' ') +
                         CheckUtilities::decimal(width(strip));
              });
        check(run.sameDay(run.state.selectedDate(), run.tomorrow),
              QStringLiteral("… the selected date is kept"));
        const qint64 next = WeatherCalendarState::next(k, WeatherCalendarState::dailySteps);
        check(run.recorded(QStringLiteral("wc.dailyCount.says.") + QString::number(next) +
                           (next == 1 ? QStringLiteral(" day") : QStringLiteral(" days"))),
              QStringLiteral("… and the pill now offers %1").arg(next));
        const auto card = run.frame(QStringLiteral("wc.day.1"));
        if (strip && card)
            check(strip->insetBy(-2, -2).contains({card->midX(), card->midY()}),
                  QStringLiteral("… and stays in view"));
        if (k == 7)
            shot(QStringLiteral("wc-seven-days"));
    }
    run.state.setDailyCount(7);
    settle(800);
    const auto rateText = [](double rate) { return QString::asprintf("%.0f frames/s", rate); };
    double rate = run.frameRate(2000);
    check(rate > 8 && rate < 40,
          QStringLiteral("with seven days showing, only the selected card animates"),
          [&] { return rateText(rate); });
    run.state.select(run.today);
    settle(400);
    run.click(QStringLiteral("wc.day.1"));
    settle(600);
    check(
        run.sameDay(run.state.selectedDate(), run.tomorrow) && run.state.detailsOpen() &&
            run.state.hourlyShown() && run.state.agendaShown(),
        QStringLiteral("clicking another day selects it and opens its hours and agenda together"));
    rate = run.frameRate(2000);
    check(rate > 8 && rate < 40,
          QStringLiteral("hourly cards stay still (still one animated card)"),
          [&] { return rateText(rate); });
    run.click(QStringLiteral("wc.day.1"));
    settle(500);
    check(!run.state.detailsOpen(), QStringLiteral("clicking the selected day again closes them"));
    run.click(QStringLiteral("wc.day.1"));
    settle(600);
    check(run.state.detailsOpen(), QStringLiteral("… and again opens them"));
}

// ---- Hourly timeline ----------------------------------------------------------------------

void timelineChecks(Run& run)
{
    const auto& state = run.state;
    const QString span = QStringLiteral("span");
    const QString partial = QStringLiteral("partial");
    const qint64 n = std::min<qint64>(8, run.fit(92, 8));
    const qint64 fits = run.fit(92, 8);

    check(run.recorded(QStringLiteral("wc.slot.") + WeatherCalendarState::slotID(run.tomorrow)),
          QStringLiteral("another day starts at midnight"));
    check(!run.recorded(QStringLiteral("wc.hourlyCount")), QStringLiteral("no hour-count control"));
    const double timelineWidth = width(run.frame(QStringLiteral("wc.timeline")));
    check(near(timelineWidth, 92.0 * double(n) + 8.0 * double(n - 1), 1.5),
          QStringLiteral("the hourly row shows eight cards (its natural width, not the screen's)"),
          [&] { return CheckUtilities::decimal(timelineWidth); });
    shot(QStringLiteral("wc-eight-hours"));

    run.state.select(run.tomorrow);
    run.state.openDetails();
    settle(800);
    run.scrollTo(13);
    {
        const auto s13 = run.slot(13), s14 = run.slot(14);
        const auto g13 = run.seg(span, 13), g14 = run.seg(span, 14);
        if (!s13 || !s14 || !g13 || !g14) {
            check(false, QStringLiteral("1–3 PM appointment across the 1 and 2 PM cards"), [&] {
                return QStringLiteral("slot13 ") + rect(s13) + QStringLiteral(" seg ") + rect(g13);
            });
        } else {
            check(near(g13->minX(), s13->minX(), 1) && near(g14->maxX(), s14->maxX(), 1) &&
                      !run.seg(span, 15),
                  QStringLiteral("1–3 PM spans two whole hours, ending at the 3 PM boundary (the "
                                 "end of the 2 PM card)"),
                  [&] {
                      return rect(g13) + QLatin1Char(' ') + rect(g14) + QStringLiteral(" slots ") +
                             rect(s13) + QLatin1Char(' ') + rect(s14);
                  });
            check(near(g13->maxX(), g14->minX(), 1),
                  QStringLiteral("… one continuous bar across the gap between the hours"));
        }
    }
    {
        const auto s13 = run.slot(13), s15 = run.slot(15);
        const auto p13 = run.seg(partial, 13), p15 = run.seg(partial, 15);
        if (!s13 || !s15 || !p13 || !p15)
            check(false, QStringLiteral("1:30–3:15 PM appointment drawn"),
                  [&] { return rect(p13); });
        else
            check(near(p13->minX(), s13->minX() + 46, 1) && near(p15->maxX(), s15->minX() + 23, 1),
                  QStringLiteral("1:30–3:15 PM starts halfway along 1 PM and ends a quarter of "
                                 "the way along 3 PM"),
                  [&] { return rect(p13) + QLatin1Char(' ') + rect(p15); });
    }
    {
        const auto g14 = run.seg(span, 14), p14 = run.seg(partial, 14);
        if (g14 && p14) {
            check(!p14->intersects(*g14) && std::fabs(p14->minY() - g14->minY()) > 45,
                  QStringLiteral("overlapping appointments sit on separate lanes, both fully "
                                 "visible"),
                  [&] { return rect(g14) + QLatin1Char(' ') + rect(p14); });
            run.click(QStringLiteral("wc.seg.partial.") + run.slotOf(14));
            settle(300);
            check(state.selectedEventID() == partial, QStringLiteral("… clicking one selects it"));
            run.click(QStringLiteral("wc.seg.span.") + run.slotOf(14));
            settle(300);
            check(state.selectedEventID() == span,
                  QStringLiteral("… and the other selects that one"));
        }
    }
    const QString startText = EventChipTest::timeText(run.at(run.tomorrow, 13, 30));
    check(startText.contains(QStringLiteral("30")),
          QStringLiteral("start times show their minutes (") + startText + QLatin1Char(')'));
    check(EventChipTest::durationText(run.fixtureEvents.at(0)) == QStringLiteral("2h") &&
              EventChipTest::durationText(run.fixtureEvents.at(1)) == QStringLiteral("1h 45m"),
          QStringLiteral("durations shown (2h, 1h 45m)"));
    shot(QStringLiteral("wc-timeline-spans"));

    {
        const auto slotBefore = run.slot(14), segBefore = run.seg(partial, 14);
        run.scrollTo(11);
        if (slotBefore && segBefore) {
            const auto slotAfter = run.slot(14), segAfter = run.seg(partial, 14);
            if (slotAfter && segAfter)
                check(std::fabs(slotAfter->minX() - slotBefore->minX()) > 50 &&
                          std::fabs((segAfter->minX() - slotAfter->minX()) -
                                    (segBefore->minX() - slotBefore->minX())) < 1,
                      QStringLiteral("scrolling moves appointments with their hours"), [&] {
                          using CheckUtilities::decimal;
                          return QStringLiteral("slot ") + decimal(slotBefore->minX()) +
                                 QStringLiteral("→") + decimal(slotAfter->minX()) +
                                 QStringLiteral(" event ") + decimal(segBefore->minX()) +
                                 QStringLiteral("→") + decimal(segAfter->minX());
                      });
        }
    }
    run.scrollTo(9);
    {
        const auto s9 = run.slot(9);
        const auto m1 = run.seg(QStringLiteral("m1"), 9), m2 = run.seg(QStringLiteral("m2"), 9),
                   m3 = run.seg(QStringLiteral("m3"), 9);
        if (!s9 || !m1 || !m2 || !m3) {
            check(false, QStringLiteral("three short appointments in one hour"),
                  [&] { return rect(m1); });
        } else {
            check(!m2->intersects(*m1) && !m2->intersects(*m3) &&
                      near(m2->minX(), s9->minX() + 92.0 * 20 / 60, 1),
                  QStringLiteral("three short appointments in one hour: each its own card at its "
                                 "time"));
            run.click(QStringLiteral("wc.seg.m2.") + run.slotOf(9));
            settle(300);
            check(state.selectedEventID() == QStringLiteral("m2"),
                  QStringLiteral("… and each selectable"));
        }
    }
    // Selecting an event opens its editor and redraws the hours; on a busy machine that lands
    // well after the click, so the readings below wait for the redrawn frames.
    run.framesSettled();
    const double w = width(run.frame(QStringLiteral("wc.timeline")));
    if (fits >= 8) {
        // On the eve of a clock change tomorrow has 23 or 25 hours: 9 AM is not its tenth
        // column, and the last page ends at the day's last column.
        const auto [lower, upper] =
            SuiteProbes::eightHoursFrom(state.slotStarts(run.tomorrow, WeatherCalendarState::now()),
                                        run.at(run.tomorrow, 9, 0));
        check(state.timelineWindow() == IntRange{lower, upper},
              QStringLiteral("8 hours from 9 AM: 9 AM to 4 PM in view"),
              [&] { return window(state.timelineWindow()); });
        check(waitUntil(3000,
                        [&] {
                            return run.recorded(QStringLiteral("wc.cut.after.long")) &&
                                   run.seg(QStringLiteral("long"), 16).has_value();
                        }),
              QStringLiteral("4–6 PM runs past the window: cut at its edge, with ›"),
              [&] { return window(state.timelineWindow()); });
    }
    run.scrollTo(14);
    check(waitUntil(3000,
                    [&] {
                        return run.recorded(QStringLiteral("wc.cut.before.span")) &&
                               run.seg(span, 14).has_value();
                    }),
          QStringLiteral("1–3 PM began before the window: its visible part, with ‹"),
          [&] { return window(state.timelineWindow()); });
    check(waitUntil(3000,
                    [&] {
                        return state.timelineWindow().upper - state.timelineWindow().lower + 1 ==
                                   8 &&
                               near(width(run.frame(QStringLiteral("wc.timeline"))), w, 1);
                    }),
          QStringLiteral("still eight hours wide"), [&] {
              return window(state.timelineWindow()) + QStringLiteral(" width ") +
                     CheckUtilities::decimal(width(run.frame(QStringLiteral("wc.timeline")))) +
                     QStringLiteral(" was ") + CheckUtilities::decimal(w);
          });
    shot(QStringLiteral("wc-timeline-clipped"));

    run.scrollTo(0);
    const QString early = QStringLiteral("early");
    for (int i = 0; i < 3; ++i) {
        if (run.seg(early, 0) && run.seg(early, 1))
            continue;
        run.state.closeDetails();
        settle(500);
        run.state.openDetails();
        settle(1200);
    }
    QStringList seen;
    const QString midnight = WeatherCalendarState::slotID(run.tomorrow);
    for (const auto& [id, frames] : FloatingTestFrames::instances())
        if (id.contains(early) || id.contains(midnight))
            seen.append(id);
    std::sort(seen.begin(), seen.end());
    QStringList dayEvents;
    for (const CalendarEvent& event : run.calendar.events(run.tomorrow, run.zone))
        dayEvents.append(event.id);
    info(QStringLiteral("frames at midnight: ") + CheckText::quotedList(seen) +
         QStringLiteral(" day events ") + CheckText::quotedList(dayEvents));
    {
        const auto cut = run.frame(QStringLiteral("wc.cut.before.early"));
        const auto e0 = run.seg(early, 0), e1 = run.seg(early, 1);
        check(cut && e0 && e1,
              QStringLiteral("an appointment from the night before shows from midnight, with ‹"),
              [&] {
                  return QStringLiteral("window ") + window(state.timelineWindow()) +
                         QStringLiteral(" cut ") + rect(cut) + QStringLiteral(" seg0 ") + rect(e0) +
                         QStringLiteral(" seg1 ") + rect(e1);
              });
    }
    run.scrollTo(16);
    run.scrollTo(23);
    check(run.recorded(QStringLiteral("wc.cut.after.late")) &&
              run.seg(QStringLiteral("late"), 23).has_value(),
          QStringLiteral("one running past midnight is cut at the day's end, with ›"));
    run.scrollTo(13);
    check(run.seg(span, 13).has_value() && !run.recorded(QStringLiteral("wc.cut.before.span")),
          QStringLiteral("scrolling back brings the rest into place, with no ‹ once its start is "
                         "in view"));
    run.state.select(run.today);
    run.state.closeDetails();
    run.state.setDailyCount(7);
    settle(1000);
}

// ---- All-day bars and section toggles --------------------------------------------------------

void barChecks(Run& run)
{
    auto& state = run.state;
    const auto f = [&run](const char* id) { return run.frame(QLatin1String(id)); };
    {
        const auto day0 = f("wc.day.0"), day1 = f("wc.day.1"), day2 = f("wc.day.2");
        const auto trip0 = f("wc.band.trip.0"), trip2 = f("wc.band.trip.2");
        const auto holiday1 = f("wc.band.holiday.1");
        if (!day0 || !day1 || !day2 || !trip0 || !trip2 || !holiday1) {
            check(false, QStringLiteral("all-day and multiday bars across the cards"), [&] {
                return QStringLiteral("trip0 ") + rect(trip0) + QStringLiteral(" holiday1 ") +
                       rect(holiday1);
            });
        } else {
            check(run.recorded(QStringLiteral("wc.band.trip.-1")) &&
                      !run.recorded(QStringLiteral("wc.band.trip.3")),
                  QStringLiteral("the conference runs across yesterday to the day after tomorrow"));
            check(near(trip0->minX(), day0->minX(), 1) && near(trip0->maxX(), day1->minX(), 1) &&
                      near(trip2->maxX(), day2->maxX(), 1),
                  QStringLiteral("… one bar joined across the cards, ending with its last day"),
                  [&] {
                      return QStringLiteral("trip0 ") + rect(trip0) + QStringLiteral(" trip2 ") +
                             rect(trip2) + QStringLiteral(" day0 ") + rect(day0) +
                             QStringLiteral(" day2 ") + rect(day2);
                  });
            check(near(holiday1->minX(), day1->minX(), 1) &&
                      near(holiday1->maxX(), day1->maxX(), 1) &&
                      !run.recorded(QStringLiteral("wc.band.holiday.2")),
                  QStringLiteral("an all-day event covers just its own card"));
            const Rect trip1 = f("wc.band.trip.1").value_or(*holiday1);
            check(std::fabs(holiday1->minY() - trip1.minY()) > 19,
                  QStringLiteral("… on its own lane where they overlap"));
            check(trip0->maxY() < day0->minY() + 1,
                  QStringLiteral("Top: the bars sit under the cards, toward the centre"),
                  [&] { return rect(trip0) + QLatin1Char(' ') + rect(day0); });
        }
    }
    shot(QStringLiteral("wc-bands"));
    FloatingTestFrames::removeAll(QStringLiteral("wc.cut"));
    state.setDailyCount(1);
    settle(800);
    check(run.recorded(QStringLiteral("wc.band.trip.0")) &&
              run.recorded(QStringLiteral("wc.cut.before.trip")) &&
              run.recorded(QStringLiteral("wc.cut.after.trip")),
          QStringLiteral("one card showing: the conference's part for today, ‹ and › for the "
                         "rest"));
    const auto strip = f("wc.daily.strip");
    check(state.dailyCount() == 1 && strip && near(strip->width, 112, 1.5),
          QStringLiteral("the daily count doesn't grow to fit it"));
    run.click(QStringLiteral("wc.band.trip.0"));
    settle(300);
    check(state.selectedEventID() == QStringLiteral("trip"), QStringLiteral("a bar is selectable"));

    state.select(run.tomorrow);
    state.openDetails();
    settle(800);
    run.scrollTo(9);
    QStringList toggles;
    for (const QRectF& frame : FloatingTestFrames::frames(QStringLiteral("wc.toggle.hourly")))
        toggles.append(CheckText::frame(frame));
    const FloatingPanel* panel = run.host.panel();
    info(QStringLiteral("toggle frames ") + CheckText::quotedList(toggles) +
         QStringLiteral(" header ") + rect(f("wc.header.hours")) + QStringLiteral(" timeline ") +
         rect(f("wc.timeline")) + QStringLiteral(" composition ") +
         rect(run.host.compositionFrame()) + QStringLiteral(" panel ") +
         (panel ? CheckText::frame(panel->frame()) : QStringLiteral("-")));
    const auto toggle = f("wc.toggle.hourly");
    if (toggle && panel && panel->contentView()) {
        const QPoint local = panel->contentView()->mapFromGlobal(
            Platform::ScreenSpace::toQt(Platform::ScreenPoint{toggle->midX(), toggle->midY()},
                                        Platform::screens().primaryQtGeometry())
                .toPoint());
        const QWidget* hit = panel->contentView()->childAt(local);
        info(QStringLiteral("hit at toggle: ") +
             (hit ? QString::fromLatin1(hit->metaObject()->className()) : QStringLiteral("nil")));
    }
    const auto m1 = [&run] { return run.seg(QStringLiteral("m1"), 9).has_value(); };
    run.click(QStringLiteral("wc.toggle.hourly"));
    settle(500);
    check(!state.hourlyShown() && state.agendaShown() && m1(),
          QStringLiteral("hours hidden, agenda stays"));
    shot(QStringLiteral("wc-agenda-only"));
    run.click(QStringLiteral("wc.toggle.agenda"));
    settle(500);
    check(!state.hourlyShown() && !state.agendaShown(), QStringLiteral("agenda hidden too"));
    FloatingTestFrames::removeAll(QStringLiteral("wc.seg"));
    run.click(QStringLiteral("wc.toggle.hourly"));
    settle(500);
    check(state.hourlyShown() && !state.agendaShown() && !m1(),
          QStringLiteral("hours back, agenda still hidden"));
    run.click(QStringLiteral("wc.toggle.agenda"));
    settle(500);
}

// ---- Keyboard and today's timeline ---------------------------------------------------------

void keyboardChecks(Run& run)
{
    auto& state = run.state;
    state.select(run.today);
    settle(1000);
    const QDateTime now = WeatherCalendarState::now();
    const QList<QDateTime> hours = state.slotStarts(run.today, now);
    const int hourNow = now.toTimeZone(run.zone).time().hour();
    const QDateTime thisHour = run.at(now, hourNow, 0);
    const auto opening = WeatherCalendarState::openingHour(hours, run.zone, now);
    const qsizetype openingIndex = opening ? hours.indexOf(*opening) : -1;
    check(!hours.isEmpty() && hours.first() == run.today && hours.size() > 22,
          QStringLiteral("today's timeline runs from midnight"),
          [&] { return QString::number(hours.size()) + QStringLiteral(" hours"); });
    check(openingIndex >= 0 && openingIndex == state.timelineWindow().lower &&
              (*opening == thisHour || openingIndex == hours.size() - 8),
          QStringLiteral("… opening at the current hour (eight cards, nearer the end late in "
                         "the day)"),
          [&] { return window(state.timelineWindow()); });
    if (hourNow >= 2) {
        const QString midnightSlot = WeatherCalendarState::slotID(run.today);
        const auto midnight = [&] { return run.frame(QStringLiteral("wc.slot.") + midnightSlot); };
        const auto dawn = [&] { return run.frame(QStringLiteral("wc.seg.dawn.") + midnightSlot); };
        check(!dawn(), QStringLiteral("an appointment at 00:30 is off to the left at first"));
        for (int i = 0; i < 4; ++i) {
            if (state.timelineWindow().lower <= 0)
                continue;
            run.click(QStringLiteral("wc.hours.back"));
            settle(900);
        }
        check(state.timelineWindow().lower == 0 && dawn(),
              QStringLiteral("‹ scrolls back to midnight, where it is drawn"),
              [&] { return window(state.timelineWindow()); });
        const auto card = midnight();
        const auto piece = dawn();
        if (card && piece)
            check(near(piece->minX(), card->minX() + 46, 1),
                  QStringLiteral("… at 00:30, halfway along the midnight card"));
    }
    run.key(124);
    settle(300);
    check(run.sameDay(state.selectedDate(), run.tomorrow) && state.detailsOpen(),
          QStringLiteral("→ next day; the open details follow it"));
    run.key(123);
    settle(300);
    check(run.sameDay(state.selectedDate(), run.today), QStringLiteral("← previous day"));
    run.key(126);
    settle(600);
    check(!state.detailsOpen(), QStringLiteral("↑ closes the details"));
    check(run.strayClickAreas().isEmpty(),
          QStringLiteral("closing the details leaves no stray click areas"),
          [&] { return CheckText::quotedList(run.strayClickAreas()); });
    run.key(125);
    settle(300);
    check(state.detailsOpen(), QStringLiteral("↓ opens them"));
    if (const auto url = WeatherCalendarState::eventURL(run.fixtureEvents.at(0)))
        check(url->toString().startsWith(QStringLiteral("ical://ekevent/span")),
              QStringLiteral("Return opens the selected event in Calendar"));
    run.showTomorrowsDetails(7);
    settle(600);
}

// ---- Month and Year ----------------------------------------------------------------------------

void monthYearChecks(Run& run)
{
    using View = WeatherCalendarState::View;
    auto& state = run.state;
    const auto f = [&run](const QString& id) { return run.frame(id); };
    const auto has = [&run](const char* id) { return run.recorded(QLatin1String(id)); };
    const auto dateOf = [&run](const QDateTime& d) { return PanelCalendar::dateIn(d, run.zone); };
    const auto says = [](qint64 k) {
        return QStringLiteral("wc.calendarCount.says.") + QString::number(k) +
               (k == 1 ? QStringLiteral(" month") : QStringLiteral(" months"));
    };
    const auto resetDay = [&] {
        return state.view() == View::day && state.dailyCount() == 1 &&
               run.sameDay(state.selectedDate(), run.today) && !state.detailsOpen();
    };
    const auto stateText = [&] {
        return WeatherCalendarState::rawValue(state.view()) + QLatin1Char(' ') +
               QString::number(state.dailyCount()) + QLatin1Char(' ') +
               state.selectedDate().toString(Qt::ISODate) + QLatin1Char(' ') +
               (state.detailsOpen() ? QStringLiteral("true") : QStringLiteral("false"));
    };

    Run::forgetContent();
    run.click(QStringLiteral("wc.capsule.month"));
    settle(1000);
    check(state.view() == View::month, QStringLiteral("Month replaces Day"));
    check(!has("wc.daily.strip") && !has("wc.timeline") && !has("wc.header.hours") &&
              !has("wc.day.0"),
          QStringLiteral("… hiding the daily cards, hours and Day agenda completely"));
    {
        const auto strip = f(QStringLiteral("wc.calendar.strip"));
        check(strip && near(strip->width, 228, 1.5) && has("wc.month.0"),
              QStringLiteral("Month opens with the current month"));
        const auto composition = run.host.compositionFrame();
        const auto context = f(QStringLiteral("wc.context"));
        if (composition && strip && context)
            check(context->maxY() > composition->maxY() - 16 &&
                      strip->maxY() <= context->minY() + 1 && context->minY() - strip->maxY() <= 11,
                  QStringLiteral("… at the top of the composition, just under its time-zone line"),
                  [&] {
                      return rect(strip) + QLatin1Char(' ') + rect(context) +
                             QStringLiteral(" in ") + rect(composition);
                  });
    }
    const qint64 monthsFit = run.fit(228, 12);
    for (const qint64 n : {3, 12, 1}) {
        run.click(QStringLiteral("wc.calendarCount"));
        settle(600);
        const qint64 visible = std::min(n, monthsFit);
        const double stripWidth = width(f(QStringLiteral("wc.calendar.strip")));
        check(state.monthCount() == n &&
                  near(stripWidth, double(visible) * 228 + double(visible - 1) * 12, 1.5),
              QStringLiteral("months → %1 (%2 visible)").arg(n).arg(visible),
              [&] { return CheckUtilities::decimal(stripWidth); });
        const qint64 next = WeatherCalendarState::next(n, WeatherCalendarState::calendarSteps);
        check(run.recorded(says(next)), QStringLiteral("… the pill offers %1 next").arg(next));
    }
    check(!state.agendaDate() && !has("wc.agendaList"),
          QStringLiteral("no agenda until a date is picked"));

    const QDate today = dateOf(run.today), tomorrow = dateOf(run.tomorrow);
    qint64 monthOffset = 0;
    if (tomorrow.month() != today.month()) {
        state.setMonthCount(3);
        settle(600);
        monthOffset = 1;
    }
    run.click(QStringLiteral("wc.mday.") + QString::number(monthOffset) + QLatin1Char('.') +
              QString::number(tomorrow.day()));
    settle(800);
    check(state.agendaDate() && run.sameDay(*state.agendaDate(), run.tomorrow) &&
              has("wc.agendaList"),
          QStringLiteral("clicking a date shows its agenda"));
    {
        const auto strip = f(QStringLiteral("wc.calendar.strip"));
        const auto list = f(QStringLiteral("wc.agendaList"));
        if (strip && list)
            check(list->maxY() < strip->minY() + 1 && strip->minY() - list->maxY() < 10,
                  QStringLiteral("… just below the month"), [&] {
                      return QStringLiteral("gap ") +
                             CheckUtilities::decimal(strip->minY() - list->maxY());
                  });
    }
    check(has("wc.list.span") && has("wc.list.holiday") && has("wc.list.trip"),
          QStringLiteral("… with its appointments, all-day and multiday events"));
    check(!has("wc.day.1") && !has("wc.timeline"), QStringLiteral("… and still no weather"));
    shot(QStringLiteral("wc-month-agenda"));

    Run::forgetContent();
    run.click(QStringLiteral("wc.capsule.year"));
    settle(1000);
    check(state.view() == View::year && !state.agendaDate(),
          QStringLiteral("Year replaces Month (never both)"));
    check(!has("wc.month.0") && !has("wc.agendaList") && !has("wc.daily.strip"),
          QStringLiteral("… Month and Day completely hidden"));
    {
        const auto strip = f(QStringLiteral("wc.calendar.strip"));
        check(strip && near(strip->width, 252, 1.5) && has("wc.year.0"),
              QStringLiteral("Year opens with the current year"));
    }
    for (const qint64 n : {3, 12, 1}) {
        run.click(QStringLiteral("wc.calendarCount"));
        settle(600);
        check(state.yearCount() == n, QStringLiteral("years → %1").arg(n));
    }
    const int yearOffset = tomorrow.year() - today.year();
    if (yearOffset == 1) {
        state.setYearCount(3);
        settle(600);
    }
    run.click(QStringLiteral("wc.ymonth.") + QString::number(yearOffset) + QLatin1Char('.') +
              QString::number(tomorrow.month()));
    settle(800);
    check(state.pickedMonth() && has("wc.pickedMonth") && !has("wc.agendaList"),
          QStringLiteral("picking a month shows its days"));
    run.click(QStringLiteral("wc.pday.") + QString::number(tomorrow.day()));
    settle(800);
    check(state.agendaDate() && run.sameDay(*state.agendaDate(), run.tomorrow) &&
              has("wc.list.span"),
          QStringLiteral("… then a date shows its agenda"));
    {
        const auto strip = f(QStringLiteral("wc.calendar.strip"));
        const auto picked = f(QStringLiteral("wc.pickedMonth"));
        const auto list = f(QStringLiteral("wc.agendaList"));
        if (strip && picked && list)
            check(picked->maxY() < strip->minY() + 1 && list->maxY() < picked->minY() + 1,
                  QStringLiteral("Top: year, then its month, then the agenda below"));
    }
    shot(QStringLiteral("wc-year-agenda"));

    Run::forgetContent();
    run.click(QStringLiteral("wc.capsule.year"));
    settle(1000);
    check(resetDay(),
          QStringLiteral("the active Year capsule returns to Day: one card, today, hours closed"),
          stateText);
    check(!has("wc.calendar.strip") && !has("wc.pickedMonth") && !has("wc.agendaList") &&
              has("wc.context"),
          QStringLiteral("… Year closed, the weather status back"));
    {
        const auto strip = f(QStringLiteral("wc.daily.strip"));
        check(strip && near(strip->width, 112, 1.5) && has("wc.day.0"),
              QStringLiteral("… showing just today's card"));
    }
    run.showTomorrowsDetails(7);
    state.show(View::month);
    settle(500);
    run.click(QStringLiteral("wc.capsule.day"));
    settle(800);
    check(resetDay(),
          QStringLiteral("the Day capsule from Month resets the same way (not the earlier date or "
                         "7 days)"),
          stateText);
    state.show(View::month);
    settle(400);
    run.click(QStringLiteral("wc.capsule.month"));
    settle(800);
    check(state.view() == View::day && state.dailyCount() == 1,
          QStringLiteral("the active Month capsule returns to Day"));
    settle(400);
    check(run.strayClickAreas().isEmpty(),
          QStringLiteral("closing Month or Year leaves no stray click areas"),
          [&] { return CheckText::quotedList(run.strayClickAreas()); });
    run.showTomorrowsDetails(7);
    settle(1000);
}

// ---- Fit, missing data and closing -----------------------------------------------------------

void closingChecks(Run& run)
{
    for (const int w : {1024, 1280, 1440}) {
        const double available = std::max(double(w) - 180 - 56 - 28, 112.0);
        const qint64 days = WCLayout::fitting(7, 112, 12, available);
        const qint64 months = WCLayout::fitting(12, 228, 12, available);
        const auto withControls = [](qint64 count, double card) {
            return double(count) * card + double(std::max<qint64>(count - 1, 0)) * 12 + 236;
        };
        check(withControls(days, 112) <= w - 28 && withControls(months, 228) <= w - 28,
              QString::number(w) +
                  QStringLiteral(" pt: days and months fit with their chevrons and controls"));
    }
    if (const auto composition = run.host.compositionFrame())
        check(composition->minX() >= run.screenFrame.minX() &&
                  composition->maxX() <= run.screenFrame.maxX() &&
                  composition->minY() >= run.screenFrame.minY() &&
                  composition->maxY() <= run.screenFrame.maxY(),
              QStringLiteral("on this screen, the composition stays within it"));
    run.state.returnToDay();
    run.showTomorrowsDetails(7);
    settle(800);
    for (const bool dark : {true, false}) {
        Snapshot::setLook(dark ? Platform::Appearance::Override::dark
                               : Platform::Appearance::Override::light);
        settle(600);
        shot(dark ? QStringLiteral("wc-dark") : QStringLiteral("wc-light"));
    }
    Snapshot::setLook(Platform::Appearance::Override::none);

    run.weather.setForTesting(run.fixtureSnapshot, {}, {}, QTimeZone::systemTimeZone());
    settle(800);
    run.scrollTo(13);
    const QString span = QStringLiteral("span");
    const auto timeline = run.frame(QStringLiteral("wc.timeline"));
    const auto span13 = run.seg(span, 13);
    const auto day1 = run.frame(QStringLiteral("wc.day.1"));
    check(run.state.detailsOpen() && timeline && span13 && day1,
          QStringLiteral("no forecast: \"No forecast\" cards, and bare hours still line up the "
                         "agenda (no invented weather)"),
          [&] {
              return QStringLiteral("details ") +
                     (run.state.detailsOpen() ? QStringLiteral("true") : QStringLiteral("false")) +
                     QStringLiteral(" timeline ") + rect(timeline) + QStringLiteral(" span13 ") +
                     rect(span13) + QStringLiteral(" day1 ") + rect(day1) +
                     QStringLiteral(" selected ") + run.state.selectedDate().toString(Qt::ISODate) +
                     QStringLiteral(" window ") + window(run.state.timelineWindow());
          });
    shot(QStringLiteral("wc-no-forecast"));

    FloatingTestFrames::removeAll(QStringLiteral("wc.seg"));
    run.calendar.setAccessForTesting(false);
    settle(800);
    check(run.recorded(QStringLiteral("wc.calendarAccess")) && !run.seg(span, 13),
          QStringLiteral("no Calendar access: says so, shows no appointments"));
    run.giveFixtureWeather();
    settle(600);
    check(run.recorded(QStringLiteral("wc.day.1")) && run.recorded(QStringLiteral("wc.timeline")),
          QStringLiteral("… and weather still works without it"));
    shot(QStringLiteral("wc-no-calendar-access"));

    run.calendar.setEventsForTesting(run.fixtureEvents, run.fixtureSources, run.fixtureDetails);
    run.key(53);
    settle(500);
    check(!run.host.isVisible(), QStringLiteral("Esc closes Weather & Calendar"));
}

} // namespace weatherCalendar

void weatherCalendarChecks(const SelfCheckContext& context)
{
    using namespace weatherCalendar;
    const QList<Platform::Screens::Screen> screens = Platform::screens().screens();
    // A run that cannot open the panel must not pass for one that checked it.
    if (screens.isEmpty() || !context.weather || !context.calendar) {
        check(false, QStringLiteral("Weather & Calendar suite has a main screen and its models"));
        return;
    }
    auto& state = WeatherCalendarState::shared();
    const QTimeZone zone = state.zone();
    const QDateTime today = PanelCalendar::startOfDay(WeatherCalendarState::now(), zone);
    Run run{.host = FloatingTools::host(FloatingToolID::weatherCalendar),
            .weather = *context.weather,
            .calendar = *context.calendar,
            .state = state,
            .zone = zone,
            .screenFrame = screens.first().visibleFrame,
            .today = today,
            .tomorrow = PanelCalendar::addDays(today, 1, zone),
            .yesterday = PanelCalendar::addDays(today, -1, zone),
            .dayAfter = PanelCalendar::addDays(today, 2, zone)};

    for (const FloatingToolID tool : FloatingToolIDs::allCases())
        FloatingTools::host(tool).close();
    settle(400);
    FloatingTestFrames::removeAll(QStringLiteral("wc."));

    const auto savedSnapshot = run.weather.snapshot();
    const auto savedDaily = run.weather.dailyForecast();
    const auto savedHourly = run.weather.hourlyForecast();
    const QTimeZone savedZone = run.weather.forecastTimeZone();
    // Whichever way the suite ends, the weather, the panel state and the tool's edge are put
    // back; the calendar stays on the fixture appointments, as nothing real was read.
    const auto restore = qScopeGuard([&] {
        Snapshot::setLook(Platform::Appearance::Override::none);
        if (EventEditor::shared().isOpen())
            EventEditor::shared().close();
        if (run.host.isVisible())
            run.host.close();
        if (savedSnapshot)
            run.weather.setForTesting(*savedSnapshot, savedDaily, savedHourly, savedZone);
        run.state.resetForTesting();
        FloatingToolSettings::shared().setEdgeChoice(EdgeChoice::tolvaneDefault(),
                                                     FloatingToolID::weatherCalendar);
    });

    buildFixtures(run);
    run.giveFixtureWeather();
    run.calendar.setEventsForTesting(run.fixtureEvents, run.fixtureSources, run.fixtureDetails);
    run.state.resetForTesting();
    FloatingToolSettings::shared().setEdgeChoice(EdgeChoice::custom(FloatingCollectionEdge::top),
                                                 FloatingToolID::weatherCalendar);
    run.host.show();
    settle(1200);

    openingChecks(run);
    dailyStripChecks(run);
    timelineChecks(run);
    barChecks(run);
    keyboardChecks(run);
    monthYearChecks(run);
    placementChecks(run);
    newEventChecks(run);
    todayChecks(run);
    timeZoneChecks(run);
    hourPagingChecks(run);
    existingEventChecks(run);
    dayCountChecks(run);
    pastDayChecks(run);
    deletionChecks(run);
    chevronChecks(run);
    closingChecks(run);
}

} // namespace FloatingCalculatorSelfTest
