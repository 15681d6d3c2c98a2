// The weather-and-calendar suite's sections from editing an existing appointment to the
// carousel chevrons: the floating event editor on the fixture appointments (edit, cancel,
// read-only, Return), the day count and the compact spacing, a past day without weather,
// deleting through the editor, and the chevrons of the Day, Month and Year strips. Edits and
// deletes change only the calendar model's in-memory fixture appointments; each section puts
// the fixture set back before it ends.

#include "Calendar/CalendarModel.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Platform/Appearance.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/Spaces.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Snapshot.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/SuiteProbes.h"
#include "SelfCheck/Suites/WeatherCalendarRun.h"
#include "Weather/WeatherModel.h"
#include "WeatherCalendar/DailyCard.h"
#include "WeatherCalendar/EventDraft.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace FloatingCalculatorSelfTest::weatherCalendar {
namespace {

bool listsEvent(const QList<CalendarEvent>& events, const QString& id)
{
    return eventWithID(events, id).has_value();
}

CalendarEvent fixtureEvent(const Run& run, const QString& id)
{
    return *eventWithID(run.fixtureEvents, id);
}

QString windowLowersText(const QList<qint64>& values)
{
    QList<int> numbers;
    for (const qint64 value : values)
        numbers.append(int(value));
    return CheckUtilities::listForm(numbers);
}

// The lower bounds of a strip's window after each of `clicks` clicks of a chevron.
QList<qint64> chevronLowers(const Run& run, const QString& id, int clicks,
                            const std::function<IntRange()>& window)
{
    QList<qint64> seen;
    for (int i = 0; i < clicks; ++i) {
        run.click(id);
        settle(700);
        seen.append(window().lower);
    }
    return seen;
}

} // namespace

// ---- Existing appointment editing ----------------------------------------------------------

void existingEventChecks(Run& run)
{
    auto& editor = EventEditor::shared();
    auto& model = run.calendar;
    auto& state = run.state;
    const QString span = QStringLiteral("span");
    const auto spanNow = [&] { return eventWithID(model.allEvents(), span); };

    run.click(QStringLiteral("wc.seg.span.") + run.slotOf(13));
    settle(900);
    check(editor.isOpen() && editor.draft() && editor.draft()->editing() &&
              editor.draft()->editing()->event.id == span,
          QStringLiteral("clicking an appointment opens it in Tolvane's editor (not Calendar)"));
    if (EventDraft* draft = editor.draft()) {
        check(draft->title() == QStringLiteral("Design review") &&
                  draft->start() == run.at(run.tomorrow, 13, 0) &&
                  draft->end() == run.at(run.tomorrow, 15, 0) &&
                  draft->location() == QStringLiteral("Room 4") &&
                  draft->notes() == QStringLiteral("Bring the plan") && draft->alert() == 15 &&
                  draft->calendarID() == QStringLiteral("work"),
              QStringLiteral("… filled in with its details"));
        check(draft->editing() && draft->editing()->isRecurring && !draft->futureEvents(),
              QStringLiteral("a repeating event: \"This event only\" unless you choose otherwise"));
        draft->setTitle(QStringLiteral("Design review (moved)"));
        draft->setStart(run.at(run.tomorrow, 14, 0));
    }
    shot(QStringLiteral("wc-edit"));

    editor.save(model);
    settle(900);
    {
        const auto moved = spanNow();
        check(!editor.isOpen() && moved &&
                  moved->title == QStringLiteral("Design review (moved)") &&
                  moved->start == run.at(run.tomorrow, 14, 0) &&
                  moved->end == run.at(run.tomorrow, 16, 0) &&
                  moved->calendarID == QStringLiteral("work"),
              QStringLiteral(
                  "Save updates the same event (identifier and calendar kept), length kept"));
    }
    check(model.lastUpdateSpanForTesting() == QStringLiteral("this"),
          QStringLiteral("… only this occurrence of the series"));
    run.scrollTo(13);
    check(run.seg(span, 14) && !run.seg(span, 13),
          QStringLiteral("… and the timeline shows it at once"), [&] {
              QStringList starts;
              for (const CalendarEvent& event : state.dayEvents(run.tomorrow, model))
                  if (event.id == span)
                      starts.append(event.start.toString(Qt::ISODate));
              return QStringLiteral("14 ") + rect(run.seg(span, 14)) + QStringLiteral(" 13 ") +
                     rect(run.seg(span, 13)) + QStringLiteral(" window ") +
                     window(state.timelineWindow()) + QStringLiteral(" events ") +
                     CheckUtilities::listForm(starts);
          });

    run.click(QStringLiteral("wc.seg.span.") + run.slotOf(14));
    settle(900);
    Run::cancelDraft(QStringLiteral("Should not save"));
    settle(500);
    {
        const auto kept = spanNow();
        check(!editor.isOpen() && kept && kept->title == QStringLiteral("Design review (moved)"),
              QStringLiteral("Cancel leaves the event unchanged"));
    }

    run.click(QStringLiteral("wc.band.holiday.1"));
    settle(900);
    check(editor.isOpen() && editor.draft() && editor.draft()->editing() &&
              editor.draft()->editing()->readOnly && !editor.draft()->canSave(),
          QStringLiteral("a read-only calendar's event opens view-only (no Save)"));
    shot(QStringLiteral("wc-read-only"));
    editor.close();
    settle(400);

    {
        const CalendarEvent holiday = fixtureEvent(run, QStringLiteral("holiday"));
        const auto refused = model.updateEvent(holiday,
                                               NewCalendarEvent{.title = QStringLiteral("x"),
                                                                .start = holiday.start,
                                                                .end = holiday.end,
                                                                .isAllDay = true,
                                                                .calendarID = std::nullopt,
                                                                .location = std::nullopt,
                                                                .notes = std::nullopt,
                                                                .alertMinutesBefore = std::nullopt},
                                               false, false);
        const auto kept = eventWithID(model.allEvents(), QStringLiteral("holiday"));
        check(refused && kept && kept->title == QStringLiteral("Public Holiday"),
              QStringLiteral("… and the calendar integration refuses to change it"));
    }

    state.setSelectedEventID(QStringLiteral("m2"));
    if (FloatingPanel* panel = run.host.panel())
        panel->requestKey();
    run.key(36);
    settle(900);
    check(editor.isOpen() && editor.draft() && editor.draft()->editing() &&
              editor.draft()->editing()->event.id == QStringLiteral("m2"),
          QStringLiteral("Return opens the selected appointment in the editor"));
    // X11 puts a window on every desktop only when asked; the key-taking panels are asked,
    // the editor must not be one of them.
    {
        const FloatingPanel* panel = editor.panel();
        check(panel && !Platform::panelWindows().isKeyPanel(panel) &&
                  Platform::spaces().isOnActiveSpace(panel),
              QStringLiteral("the editor stays on its Desktop Space, like the tools"));
    }

    editor.close();
    settle(400);
    model.setEventsForTesting(run.fixtureEvents, run.fixtureSources, run.fixtureDetails);
    settle(500);
    state.returnToDay();
    settle(900);
}

// ---- Day count and compact spacing --------------------------------------------------------

namespace {

// The heights that follow what the Day view shows, in points.
struct ComposedHeights {
    double strip = 0;    // the daily cards with their bars
    double gap = 0;      // from the cards' bottom down to the hours header's top
    double timeline = 0; // the hours with their appointment lanes
    double height = 0;   // the composition
};

std::optional<ComposedHeights> measureHeights(const Run& run)
{
    const auto strip = run.frame(QStringLiteral("wc.daily.strip"));
    const auto header = run.frame(QStringLiteral("wc.header.hours"));
    const auto timeline = run.frame(QStringLiteral("wc.timeline"));
    const auto composition = run.host.compositionFrame();
    if (!strip || !header || !timeline || !run.host.panel() || !composition)
        return std::nullopt;
    return ComposedHeights{.strip = strip->height,
                           .gap = strip->minY() - header->maxY(),
                           .timeline = timeline->height,
                           .height = composition->height};
}

} // namespace

void dayCountChecks(Run& run)
{
    using CheckUtilities::decimal;
    auto& state = run.state;
    const auto f = [&run](const char* id) { return run.frame(QLatin1String(id)); };
    const auto windowText = [&state] { return window(state.dailyWindow()); };

    run.click(QStringLiteral("wc.dailyCount"));
    settle(1000);
    {
        const auto strip = f("wc.daily.strip"), day0 = f("wc.day.0"), day2 = f("wc.day.2");
        if (strip && day0 && day2)
            check(state.dailyCount() == 3 && near(day0->minX(), strip->minX(), 1.5) &&
                      near(day2->maxX(), strip->maxX(), 1.5) &&
                      state.dailyWindow() == IntRange{0, 2},
                  QStringLiteral("three days: today and the next two, Today first"), windowText);
    }
    run.click(QStringLiteral("wc.dailyCount"));
    settle(1000);
    {
        const qint64 fits = std::min<qint64>(7, run.fit(112, 12));
        const auto strip = f("wc.daily.strip"), day0 = f("wc.day.0");
        if (strip && day0)
            check(state.dailyCount() == 7 && near(day0->minX(), strip->minX(), 1.5) &&
                      state.dailyWindow() == IntRange{0, fits - 1},
                  QStringLiteral("seven days: today and the next six, Today first"), windowText);
    }
    shot(QStringLiteral("wc-seven-from-today"));
    state.select(run.day(-2));
    settle(1500);
    check(state.dailyWindow().lower == -2,
          QStringLiteral("earlier days are a scroll away (selecting one brings it in)"),
          windowText);
    run.click(QStringLiteral("wc.today"));
    settle(1000);
    check(state.dailyWindow().lower == 0 && run.sameDay(state.selectedDate(), run.today),
          QStringLiteral("Today brings today back to the front"));
    run.click(QStringLiteral("wc.dailyCount"));
    settle(900);
    check(state.dailyCount() == 1 && state.dailyWindow() == IntRange{0, 0},
          QStringLiteral("one day: Today"));

    run.showTomorrowsDetails(3);
    settle(1000);
    run.calendar.setEventsForTesting({}, {}, {});
    settle(1000);
    const auto m0 = measureHeights(run);
    run.calendar.setEventsForTesting({run.fixtureEvents.first()}, {}, {});
    settle(1000);
    const auto m1 = measureHeights(run);
    run.calendar.setEventsForTesting(run.fixtureEvents, run.fixtureSources, run.fixtureDetails);
    settle(1000);
    const auto m2 = measureHeights(run);
    if (!m0 || !m1 || !m2) {
        check(false, QStringLiteral("spacing measured"));
    } else {
        check(near(m0->strip, 156, 1) && near(m1->strip, 156, 1),
              QStringLiteral("no all-day bars in view: no room kept for them"),
              [&] { return decimal(m0->strip) + QLatin1Char(' ') + decimal(m1->strip); });
        check(near(m0->timeline, 150, 1.5),
              QStringLiteral("no appointments: just the hours and the agenda header"),
              [&] { return decimal(m0->timeline); });
        check(near(m1->timeline, 196, 1.5), QStringLiteral("one appointment: one lane"),
              [&] { return decimal(m1->timeline); });
        check(near(m2->strip, 202, 1.5),
              QStringLiteral("two all-day/multiday bars in view: exactly two bar rows"),
              [&] { return decimal(m2->strip); });
        check(near(m2->timeline, 246, 1.5),
              QStringLiteral("overlapping appointments: exactly two lanes"),
              [&] { return decimal(m2->timeline); });
        const auto close = [](double gap) { return gap >= -1 && gap <= 6; };
        check(close(m0->gap) && close(m1->gap) && close(m2->gap),
              QStringLiteral("the hours sit right under the cards and bars (≤ 6 pt)"), [&] {
                  return decimal(m0->gap) + QLatin1Char(' ') + decimal(m1->gap) + QLatin1Char(' ') +
                         decimal(m2->gap);
              });
        check(m0->height < m1->height && m1->height < m2->height,
              QStringLiteral("the composition grows and shrinks with what it shows"), [&] {
                  return decimal(m0->height) + QLatin1Char(' ') + decimal(m1->height) +
                         QLatin1Char(' ') + decimal(m2->height);
              });
    }
    shot(QStringLiteral("wc-compact-several"));
    {
        const auto add = f("wc.add"), header = f("wc.header.agenda");
        if (add && header)
            check(add->width > 70 && encloses(header->insetBy(-1, -1), *add),
                  QStringLiteral("\"+ New Event\" is a labelled capsule in the agenda's header"),
                  [&] { return decimal(add->width); });
    }
    state.returnToDay();
    run.showTomorrowsDetails(7);
    settle(800);
}

// ---- Past day ---------------------------------------------------------------------------

void pastDayChecks(Run& run)
{
    auto& state = run.state;
    state.returnToDay();
    state.setDailyCount(3);
    settle(600);
    state.select(run.yesterday);
    settle(1200);
    check(
        !WeatherCalendarForecast::forecastDay(run.weather, run.yesterday, run.zone),
        QStringLiteral("the provider has no weather for yesterday (sample forecasts start today)"));
    check(run.recorded(QStringLiteral("wc.unavailable.day.-1")) &&
              !run.recorded(QStringLiteral("wc.unavailable.day.0")),
          QStringLiteral("yesterday's card shows the quiet no-weather sky (today's keeps its "
                         "weather)"));
    {
        // What a card without a forecast paints must say so and hold none of the weather the
        // fixture has for other days: no condition, no temperature. The past day is the card
        // in view; the future one is the first day after the forecast, drawn off screen.
        QStringList conditions{QStringLiteral("°"), run.fixtureSnapshot.conditionDescription};
        for (const DailyForecastDay& day : run.fixtureDaily)
            if (day.conditionDescription)
                conditions.append(*day.conditionDescription);
        for (const HourlyForecastHour& hour : run.fixtureHourly)
            conditions.append(hour.conditionDescription);
        conditions.removeDuplicates();
        conditions.removeAll(QString());
        const auto says = [&conditions](const QString& text) {
            return text.contains(QStringLiteral("No forecast available")) &&
                   std::none_of(
                       conditions.begin(), conditions.end(),
                       [&text](const QString& condition) { return text.contains(condition); });
        };
        const auto painted = [](QWidget* card) {
            return card ? SuiteProbes::paintedTexts(*card).join(u' ').simplified() : QString();
        };
        const QString past =
            painted(SuiteProbes::recordedWidget(run.host.panel(), QStringLiteral("wc.day.-1")));
        DailyCard future(PanelContext{.weather = &run.weather,
                                      .calendar = &run.calendar,
                                      .state = &state,
                                      .layout = &run.host.layout()},
                         run.fixtureDaily.size());
        const QString later = painted(&future);
        check(says(past) && says(later),
              QStringLiteral("… saying \"No forecast available\", past or future — no made-up "
                             "conditions"),
              [&] {
                  return QStringLiteral("past \"") + past + QStringLiteral("\" future \"") + later +
                         QLatin1Char('"');
              });
    }
    state.openDetails();
    settle(1000);
    {
        bool bare = false;
        for (const auto& [id, frames] : FloatingTestFrames::instances())
            bare =
                bare || (id.startsWith(QStringLiteral("wc.unavailable.hour.")) && !frames.empty());
        check(bare, QStringLiteral("its hours get the same no-weather treatment"));
    }
    shot(QStringLiteral("wc-past-day"));
    for (const bool dark : {true, false}) {
        Snapshot::setLook(dark ? Platform::Appearance::Override::dark
                               : Platform::Appearance::Override::light);
        settle(600);
        shot(dark ? QStringLiteral("wc-past-day-dark") : QStringLiteral("wc-past-day-light"));
    }
    Snapshot::setLook(Platform::Appearance::Override::none);
    check(listsEvent(state.dayEvents(run.yesterday, run.calendar), QStringLiteral("trip")),
          QStringLiteral("the calendar still works for past days"));

    state.returnToDay();
    run.showTomorrowsDetails(3);
    settle(1000);
    run.scrollTo(9);
}

// ---- Appointment deletion ----------------------------------------------------------------

void deletionChecks(Run& run)
{
    auto& editor = EventEditor::shared();
    auto& model = run.calendar;
    auto& state = run.state;
    const QString m3 = QStringLiteral("m3");
    const QString m3Piece = QStringLiteral("wc.seg.m3.") + run.slotOf(9);
    const qsizetype fixtures = run.fixtureEvents.size();

    run.click(m3Piece);
    settle(900);
    check(editor.draft() && editor.draft()->canDelete(),
          QStringLiteral("an editable event's editor offers Delete Event"));
    if (EventDraft* draft = editor.draft())
        draft->setConfirmingDelete(true);
    settle(300);
    shot(QStringLiteral("wc-delete-confirm"));
    if (EventDraft* draft = editor.draft())
        draft->setConfirmingDelete(false);
    if (FloatingPanel* panel = editor.panel())
        panel->cancelOperation();
    settle(500);
    check(listsEvent(model.allEvents(), m3) && model.allEvents().size() == fixtures,
          QStringLiteral("cancelling deletes nothing"));

    run.click(m3Piece);
    settle(900);
    editor.remove(model, false);
    settle(800);
    check(!editor.isOpen() && !listsEvent(model.allEvents(), m3) &&
              model.allEvents().size() == fixtures - 1,
          QStringLiteral("confirmed: only that event is deleted, and the editor closes"));
    check(!run.seg(m3, 9) && run.seg(QStringLiteral("m2"), 9),
          QStringLiteral("… and it's gone from the timeline at once"));
    run.scrollTo(13);

    run.click(QStringLiteral("wc.seg.span.") + run.slotOf(13));
    settle(900);
    check(editor.draft() && editor.draft()->editing() && editor.draft()->editing()->isRecurring,
          QStringLiteral("a repeating event: the delete offers this occurrence or the whole "
                         "series"));
    editor.remove(model, true);
    settle(800);
    check(model.lastDeleteForTesting() == QStringLiteral("series") &&
              !listsEvent(model.allEvents(), QStringLiteral("span")),
          QStringLiteral("… the series, when chosen"));

    run.click(QStringLiteral("wc.band.holiday.1"));
    settle(900);
    check(editor.draft() && !editor.draft()->canDelete(),
          QStringLiteral("a read-only calendar's event has no Delete"));
    editor.close();
    settle(300);
    {
        const auto refused = model.deleteEvent(fixtureEvent(run, QStringLiteral("holiday")), false);
        check(refused && listsEvent(model.allEvents(), QStringLiteral("holiday")),
              QStringLiteral("… and the calendar integration refuses to delete it"));
    }

    run.click(QStringLiteral("wc.add"));
    settle(800);
    check(editor.draft() && !editor.draft()->canDelete(),
          QStringLiteral("a new event has no Delete"));
    editor.close();
    settle(300);

    model.setEventsForTesting(run.fixtureEvents, run.fixtureSources, run.fixtureDetails);
    settle(500);
    state.returnToDay();
    run.showTomorrowsDetails(7);
    settle(800);
    state.returnToDay();
    settle(900);
}

// ---- Carousel chevrons -------------------------------------------------------------------

void chevronChecks(Run& run)
{
    using CheckUtilities::decimal;
    using View = WeatherCalendarState::View;
    auto& state = run.state;
    const auto f = [&run](const char* id) { return run.frame(QLatin1String(id)); };
    const QString back = QStringLiteral("wc.carousel.back");
    const QString next = QStringLiteral("wc.carousel.next");
    const auto daily = [&state] { return state.dailyWindow(); };
    const auto calendar = [&state] { return state.calendarWindow(); };
    const auto dailyText = [&state] { return window(state.dailyWindow()); };

    run.click(QStringLiteral("wc.dailyCount"));
    settle(1200);
    check(state.dailyCount() == 3 && state.dailyWindow() == IntRange{0, 2},
          QStringLiteral("three days from today before paging"), dailyText);
    {
        const auto left = f("wc.carousel.back"), right = f("wc.carousel.next");
        const auto strip = f("wc.daily.strip"), card = f("wc.day.0");
        if (left && right && strip && card) {
            check(left->maxX() <= strip->minX() && strip->minX() - left->maxX() < 10 &&
                      right->minX() >= strip->maxX() && right->minX() - strip->maxX() < 10,
                  QStringLiteral("Day: ‹ just before the first card, › just after the last"), [&] {
                      return rect(left) + QLatin1Char(' ') + rect(strip) + QLatin1Char(' ') +
                             rect(right);
                  });
            check(near(left->midY(), card->midY(), 1) && near(right->midY(), card->midY(), 1),
                  QStringLiteral("… centred on the cards (not the bars or rows below)"), [&] {
                      return QStringLiteral("chevron ") + decimal(left->midY()) +
                             QStringLiteral(" card ") + decimal(card->midY());
                  });
        }
    }
    {
        const auto forward = chevronLowers(run, next, 3, daily);
        check(forward == QList<qint64>{3, 6, 9},
              QStringLiteral("Day: › moves three days at a time, click after click"),
              [&] { return windowLowersText(forward); });
        const auto backward = chevronLowers(run, back, 4, daily);
        check(backward == QList<qint64>{6, 3, 0, -3},
              QStringLiteral("Day: ‹ goes back the same way, into past days"),
              [&] { return windowLowersText(backward); });
        check(run.sameDay(state.selectedDate(), run.today) && state.dailyCount() == 3,
              QStringLiteral("… the selection and day count stay as they were"));
    }
    for (int i = 0; i < 4; ++i)
        run.click(next);
    settle(1200);
    check(state.dailyWindow().lower > -3, QStringLiteral("rapid clicks keep working"), dailyText);
    run.click(QStringLiteral("wc.today"));
    settle(900);
    check(state.dailyWindow().lower == 0, QStringLiteral("Today still brings today to the front"));
    state.select(run.day(364));
    settle(1200);
    run.click(next);
    settle(800);
    check(state.dailyWindow().upper == 365 &&
              run.recorded(QStringLiteral("wc.carousel.next.disabled")),
          QStringLiteral("… › stops at the last supported day"));
    run.click(next);
    settle(800);
    check(state.dailyWindow().upper == 365, QStringLiteral("… and stays there"));
    state.select(run.day(-365));
    settle(1200);
    check(state.dailyWindow().lower == -365 &&
              run.recorded(QStringLiteral("wc.carousel.back.disabled")),
          QStringLiteral("‹ stops at the first supported day"));
    state.returnToDay();
    settle(600);
    shot(QStringLiteral("wc-day-chevrons"));

    state.show(View::month);
    state.setMonthCount(3);
    settle(1200);
    {
        const auto left = f("wc.carousel.back"), right = f("wc.carousel.next");
        const auto strip = f("wc.calendar.strip");
        if (left && right && strip)
            check(strip->minX() - left->maxX() < 10 && right->minX() - strip->maxX() < 10 &&
                      near(left->midY(), strip->midY(), 1) && near(right->midY(), strip->midY(), 1),
                  QStringLiteral("Month: chevrons beside the months, centred on them"));
    }
    {
        const qint64 start = state.calendarWindow().lower;
        const auto forward = chevronLowers(run, next, 2, calendar);
        check(forward == QList<qint64>{start + 3, start + 6},
              QStringLiteral("Month: › three months at a time"), [&] {
                  return QString::number(start) + QStringLiteral(" → ") + windowLowersText(forward);
              });
        const auto backward = chevronLowers(run, back, 3, calendar);
        check(backward == QList<qint64>{start + 3, start, start - 3},
              QStringLiteral("Month: ‹ back again, and earlier"),
              [&] { return windowLowersText(backward); });
    }
    state.select(PanelCalendar::addMonths(run.today, 59, run.zone));
    settle(1200);
    run.click(next);
    settle(800);
    check(state.calendarWindow().upper == 60 &&
              run.recorded(QStringLiteral("wc.carousel.next.disabled")),
          QStringLiteral("Month: › stops at the last supported month"));
    run.click(QStringLiteral("wc.today"));
    settle(1000);
    check(state.calendarWindow().contains(0),
          QStringLiteral("Month: Today brings this month back"));
    shot(QStringLiteral("wc-month-chevrons"));

    state.show(View::year);
    state.setYearCount(3);
    settle(1200);
    {
        const qint64 start = state.calendarWindow().lower;
        const auto forward = chevronLowers(run, next, 2, calendar);
        check(forward == QList<qint64>{start + 3, start + 6},
              QStringLiteral("Year: › three years at a time"), [&] {
                  return QString::number(start) + QStringLiteral(" → ") + windowLowersText(forward);
              });
        const auto backward = chevronLowers(run, back, 3, calendar);
        check(backward == QList<qint64>{start + 3, start, start - 3},
              QStringLiteral("Year: ‹ back again, and earlier"),
              [&] { return windowLowersText(backward); });
    }
    state.select(PanelCalendar::addMonths(run.today, -49 * 12, run.zone));
    settle(1200);
    run.click(back);
    settle(800);
    check(state.calendarWindow().lower == -50 &&
              run.recorded(QStringLiteral("wc.carousel.back.disabled")),
          QStringLiteral("Year: ‹ stops at the first supported year"));
    run.click(QStringLiteral("wc.today"));
    settle(1000);
    for (const bool dark : {true, false}) {
        Snapshot::setLook(dark ? Platform::Appearance::Override::dark
                               : Platform::Appearance::Override::light);
        settle(600);
        shot(dark ? QStringLiteral("wc-year-chevrons-dark")
                  : QStringLiteral("wc-year-chevrons-light"));
    }
    Snapshot::setLook(Platform::Appearance::Override::none);
}

} // namespace FloatingCalculatorSelfTest::weatherCalendar
