// The weather-and-calendar suite's sections from placement to hour paging: where the panel
// stands at the Top and Bottom edges and how its controls sit beside the cards, the new-event
// editor, Today and the date picker, City Time and My Time with the hour arithmetic of clock
// changes, and paging the hours with the drawing of very short appointments. Each starts from
// the panel state the section before leaves.

#include "AppSupport/SettingsTab.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Navigation/NavigationState.h"
#include "SelfCheck/CheckText.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/CheckUtilities.h"
#include "SelfCheck/Suites/WeatherCalendarRun.h"
#include "WeatherCalendar/EventDraft.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace FloatingCalculatorSelfTest::weatherCalendar {
// Named apart: the suite's files share one unity batch.
namespace placementProbes {

std::optional<CalendarEvent> titled(const QList<CalendarEvent>& events, const QString& title)
{
    for (const CalendarEvent& event : events)
        if (event.title == title)
            return event;
    return std::nullopt;
}

// The whole day's hours: no moment cuts them short.
QList<QDateTime> dayHours(const QDateTime& day, const QTimeZone& zone)
{
    return WeatherCalendarState::slotStarts(
        day, zone, QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()));
}

// The start of the hour column that holds `moment` in `zone`: the moment itself wherever the
// two clocks differ by whole hours, half an hour before it from a half-hour zone.
QDateTime hourHolding(const QDateTime& moment, const QTimeZone& zone)
{
    QDateTime holding = moment;
    for (const QDateTime& start : dayHours(moment, zone))
        if (start <= moment)
            holding = start;
    return holding;
}

QString hourText(const QDateTime& moment, const QTimeZone& zone)
{
    return ChronoKit::format(moment, zone, ChronoKit::Skeleton::hour);
}

} // namespace placementProbes

// ---- Placement and control layout ------------------------------------------------------------

void placementChecks(Run& run)
{
    using namespace placementProbes;
    using CheckUtilities::decimal;
    using View = WeatherCalendarState::View;
    auto& state = run.state;
    auto& settings = FloatingToolSettings::shared();
    const Rect& usable = run.screenFrame;
    const auto f = [&run](const char* id) { return run.frame(QLatin1String(id)); };

    // The earlier clicks on appointments left one open in the editor: it would stand in front
    // of the panel being placed, and would pass "+ opens the new-event editor" without the +.
    if (EventEditor::shared().isOpen()) {
        EventEditor::shared().close();
        // Closing hands the keyboard back to the panel.
        waitUntil(2000, [&run] {
            const FloatingPanel* panel = run.host.panel();
            return !EventEditor::shared().isOpen() && (!panel || panel->isKey());
        });
    }
    if (const auto comp = run.host.compositionFrame())
        check(encloses(usable, *comp),
              QStringLiteral("Day with everything open: still within the usable screen"),
              [&] { return rect(comp); });
    shot(QStringLiteral("wc-all-top"));
    {
        const auto strip = f("wc.daily.strip"), timeline = f("wc.timeline");
        if (strip && timeline)
            check(timeline->maxY() - 1 < strip->minY(),
                  QStringLiteral("Top: daily cards nearest the menu bar, hours and agenda below"));
    }
    settings.setEdgeChoice(EdgeChoice::custom(FloatingCollectionEdge::bottom),
                           FloatingToolID::weatherCalendar);
    run.host.applyPositionPreference();
    settle(1200);
    {
        const auto comp = run.host.compositionFrame();
        const auto strip = f("wc.daily.strip"), timeline = f("wc.timeline");
        if (comp && strip && timeline) {
            check(near(comp->minY(), usable.minY() + 16, 2) && encloses(usable, *comp),
                  QStringLiteral("Bottom: flush to the bottom of the usable screen"),
                  [&] { return rect(comp); });
            check(strip->maxY() < timeline->minY() + 1,
                  QStringLiteral("Bottom: daily cards lowest, hours and agenda above"));
            check(near(comp->midX(), usable.midX(), 2), QStringLiteral("still centred"));
        }
        const auto card = f("wc.day.1"), bar = f("wc.band.holiday.1");
        if (card && bar)
            check(card->maxY() - 1 < bar->minY(),
                  QStringLiteral("Bottom: the all-day bars sit above the cards, toward the centre"),
                  [&] { return rect(bar) + QLatin1Char(' ') + rect(card); });
    }
    shot(QStringLiteral("wc-all-bottom"));

    state.show(View::month);
    state.setMonthCount(12);
    settle(600);
    state.pickDate(run.tomorrow);
    settle(800);
    {
        const auto comp = run.host.compositionFrame();
        const auto strip = f("wc.calendar.strip"), list = f("wc.agendaList");
        if (comp && strip && list)
            check(strip->maxY() < list->minY() + 1 && encloses(usable, *comp),
                  QStringLiteral("Bottom: Month lowest, its agenda above"));
    }
    shot(QStringLiteral("wc-month-bottom"));

    state.returnToDay();
    settings.setEdgeChoice(EdgeChoice::custom(FloatingCollectionEdge::left),
                           FloatingToolID::weatherCalendar);
    check(settings.effectiveEdge(FloatingToolID::weatherCalendar) == FloatingCollectionEdge::top,
          QStringLiteral("a Left choice (from before) means Top"));
    settings.setEdgeChoice(EdgeChoice::custom(FloatingCollectionEdge::top),
                           FloatingToolID::weatherCalendar);
    run.host.applyPositionPreference();
    settle(800);
    state.select(run.tomorrow);
    state.openDetails();
    settle(600);
    state.returnToDay();
    state.setDailyCount(3);
    settle(1000);
    {
        const auto strip = f("wc.daily.strip"), left = f("wc.leftControls"),
                   right = f("wc.rightControls"), context = f("wc.context"), card = f("wc.day.0");
        const auto comp = run.host.compositionFrame();
        if (strip && left && right && context && comp && card) {
            check(left->maxX() < strip->minX() && strip->minX() - left->maxX() < 42 &&
                      right->minX() > strip->maxX() && right->minX() - strip->maxX() < 42,
                  QStringLiteral("Day/Month/Year on the left of the cards, Position/Settings/Close "
                                 "in their own group on the right"),
                  [&] {
                      return QStringLiteral("left ") + rect(left) + QStringLiteral(" strip ") +
                             rect(strip) + QStringLiteral(" right ") + rect(right);
                  });
            const auto alongside = [&card](const Rect& group) {
                return group.minY() >= card->minY() - 2 && group.maxY() <= card->maxY() + 2;
            };
            check(alongside(*left) && alongside(*right),
                  QStringLiteral("both control groups sit alongside the cards, within their "
                                 "height"),
                  [&] {
                      return QStringLiteral("left ") + rect(left) + QStringLiteral(" right ") +
                             rect(right) + QStringLiteral(" card ") + rect(card);
                  });
            check(near(strip->midX(), comp->midX(), 2) && near(comp->midX(), usable.midX(), 2),
                  QStringLiteral("the cards are centred in the composition, and it on the screen"));
            const double gap = context->minY() - card->maxY();
            check(gap >= 7 && gap <= 13 && near(context->midX(), strip->midX(), 2),
                  QStringLiteral("the city sits above the cards with a little room, centred"),
                  [&] { return QStringLiteral("gap ") + decimal(gap); });
        }
    }
    check(run.recorded(QStringLiteral("wc.dailyCount.says.7 days")),
          QStringLiteral("with 3 days showing the pill offers 7 days"));
    shot(QStringLiteral("wc-compact-three"));

    state.setDailyCount(1);
    settle(800);
    {
        const auto strip = f("wc.daily.strip"), left = f("wc.leftControls"),
                   right = f("wc.rightControls");
        if (strip && left && right)
            check(strip->minX() - left->maxX() < 42 && right->minX() - strip->maxX() < 42,
                  QStringLiteral("one card: the controls (and its chevrons) stay right beside it"));
    }
    check(run.recorded(QStringLiteral("wc.dailyCount.says.3 days")),
          QStringLiteral("one day showing: the pill offers 3 days"));
    run.showTomorrowsDetails(3);
    settle(1000);
    run.scrollTo(9);

    QStringList toggles;
    for (const auto& [id, frames] : FloatingTestFrames::instances())
        if (id.startsWith(QLatin1String("wc.toggle.")) && !frames.empty())
            toggles.append(id);
    check(QSet<QString>(toggles.begin(), toggles.end()) ==
              QSet<QString>{QStringLiteral("wc.toggle.hourly"), QStringLiteral("wc.toggle.agenda")},
          QStringLiteral("one collapse chevron per section, nothing else beside the rows"),
          [&] { return CheckText::quotedList(toggles); });
    {
        const auto header = f("wc.header.hours"), timeline = f("wc.timeline"),
                   agenda = f("wc.header.agenda"), strip = f("wc.daily.strip");
        const auto piece = run.seg(QStringLiteral("m1"), 9);
        if (header && timeline && agenda && piece && strip) {
            const double above = header->minY() - timeline->maxY();
            check(header->minY() >= timeline->maxY() - 1 && above <= 6,
                  QStringLiteral("the hours' chevron is immediately above the hours"),
                  [&] { return QStringLiteral("gap ") + decimal(above); });
            const double under = strip->minY() - header->maxY();
            check(under <= 8, QStringLiteral("… just under the cards (and their all-day bars)"),
                  [&] { return QStringLiteral("gap ") + decimal(under); });
            const double hoursBottom = timeline->maxY() - TimelineLayout::hourCardHeight;
            check(agenda->maxY() <= hoursBottom + 1 && agenda->minY() >= piece->maxY() - 1 &&
                      hoursBottom - piece->maxY() <= 29,
                  QStringLiteral("the agenda's chevron sits between the hours and the "
                                 "appointments, with only its own height between them"),
                  [&] {
                      return QStringLiteral("hours bottom ") + decimal(hoursBottom) +
                             QStringLiteral(" header ") + rect(agenda) +
                             QStringLiteral(" event top ") + decimal(piece->maxY());
                  });
            const auto comp = run.host.compositionFrame();
            const auto lastRow = f("wc.timeline");
            if (comp && lastRow)
                check(comp->minY() >= lastRow->minY() - 16,
                      QStringLiteral("the composition ends with its last row (no empty band "
                                     "beneath)"),
                      [&] {
                          return decimal(comp->minY()) + QStringLiteral(" vs ") +
                                 decimal(lastRow->minY());
                      });
        }
    }
    shot(QStringLiteral("wc-headers"));
}

// ---- New-event editor ------------------------------------------------------------------------

void newEventChecks(Run& run)
{
    using namespace placementProbes;
    using CheckUtilities::decimal;
    auto& editor = EventEditor::shared();
    const QDateTime& t = run.tomorrow;

    check(!run.recorded(QStringLiteral("wc.quickAdd")),
          QStringLiteral("no inline quick-add strip"));
    run.click(QStringLiteral("wc.add"));
    settle(900);
    check(editor.isOpen(), QStringLiteral("+ opens the new-event editor"));
    if (const FloatingPanel* form = editor.panel(), *tool = run.host.panel(); form && tool)
        check(form->level() > tool->level() && form->isKey(),
              QStringLiteral("… in front of Weather & Calendar, taking typing"), [&] {
                  return QStringLiteral("levels ") + QString::number(form->level()) +
                         QLatin1Char('/') + QString::number(tool->level()) +
                         QStringLiteral(" key ") +
                         (form->isKey() ? QStringLiteral("true") : QStringLiteral("false"));
              });
    if (EventDraft* draft = editor.draft()) {
        check(run.sameDay(draft->start(), t) && draft->timeZone().id() == run.state.zone().id() &&
                  !draft->canSave(),
              QStringLiteral("… for the selected day, in the timeline's time zone; no Save "
                             "without a title"));
        draft->setTitle(QStringLiteral("Test lunch"));
        draft->setStart(run.at(t, 12, 0));
        draft->setEnd(run.at(t, 12, 45));
        draft->setLocation(QStringLiteral("Cafe"));
        draft->setNotes(QStringLiteral("Bring notes"));
        draft->setAlert(10);
        check(draft->canSave(), QStringLiteral("a title and times: Save is available"));
    }
    shot(QStringLiteral("wc-editor"));
    editor.save(run.calendar);
    settle(900);
    const auto created = titled(run.calendar.allEvents(), QStringLiteral("Test lunch"));
    check(!editor.isOpen() && created && created->start == run.at(t, 12, 0) &&
              created->end == run.at(t, 12, 45),
          QStringLiteral("Save creates the event at its times and closes the editor"));
    if (created) {
        run.scrollTo(12);
        check(run.seg(created->id, 12).has_value(),
              QStringLiteral("… and it appears in the timeline at 12"));
    }

    run.click(QStringLiteral("wc.add"));
    settle(700);
    Run::cancelDraft(QStringLiteral("Never saved"));
    settle(500);
    check(!editor.isOpen() && !titled(run.calendar.allEvents(), QStringLiteral("Never saved")),
          QStringLiteral("Cancel (Esc) closes without saving"));

    run.click(QStringLiteral("wc.add"));
    settle(700);
    if (EventDraft* draft = editor.draft()) {
        draft->setTitle(QStringLiteral("Day off"));
        draft->setAllDay(true);
        draft->setStart(run.at(t, 9, 0));
        draft->setEnd(run.at(t, 9, 0));
    }
    editor.save(run.calendar);
    settle(900);
    // The stored all-day event holds the computer's own midnights, whatever zone the panel shows.
    const QTimeZone mine = WeatherCalendarState::userZone();
    const QDateTime dayStart = PanelCalendar::startOfDay(t, mine);
    const auto dayOff = titled(run.calendar.allEvents(), QStringLiteral("Day off"));
    check(dayOff && dayOff->isAllDay && dayOff->start == dayStart &&
              dayOff->end == PanelCalendar::addDays(dayStart, 1, mine),
          QStringLiteral("an all-day event is saved on its date"));
    check(run.recorded(QStringLiteral("wc.band.") + (dayOff ? dayOff->id : QStringLiteral("-")) +
                       QStringLiteral(".1")),
          QStringLiteral("… and shows as a bar on that day's card"));

    run.calendar.setEventsForTesting(run.fixtureEvents, run.fixtureSources, run.fixtureDetails);
    settle(500);
}

// ---- Today and the date picker ---------------------------------------------------------------

void todayChecks(Run& run)
{
    using namespace placementProbes;
    using CheckUtilities::decimal;
    using View = WeatherCalendarState::View;
    auto& state = run.state;
    const QDateTime dayJump = run.day(40);
    const QDateTime monthJump = PanelCalendar::addMonths(run.today, 4, run.zone);
    const QDateTime yearJump = PanelCalendar::addMonths(run.today, 24, run.zone);
    const auto sameDay = [&run](const std::optional<QDateTime>& date, const QDateTime& day) {
        return date && run.sameDay(*date, day);
    };
    const auto sameMonth = [&run](const std::optional<QDateTime>& date, const QDateTime& day) {
        if (!date)
            return false;
        const QDate a = PanelCalendar::dateIn(*date, run.zone);
        const QDate b = PanelCalendar::dateIn(day, run.zone);
        return a.year() == b.year() && a.month() == b.month();
    };
    const auto has = [&run](const char* id) { return run.recorded(QLatin1String(id)); };

    state.returnToDay();
    state.setDailyCount(7);
    state.select(run.day(5));
    settle(700);
    run.click(QStringLiteral("wc.today"));
    settle(700);
    check(sameDay(state.selectedDate(), run.today) && state.dailyCount() == 7,
          QStringLiteral("Today (Day): back to today; 7 days kept"));
    check(has("wc.datePicker"), QStringLiteral("a compact date picker beside Today"));
    state.jump(dayJump);
    settle(900);
    check(sameDay(state.selectedDate(), dayJump) && has("wc.day.40"),
          QStringLiteral("the date picker goes straight to a date"));
    state.show(View::month);
    state.setMonthCount(3);
    settle(700);
    state.jump(monthJump);
    settle(1500);
    check(sameDay(state.agendaDate(), monthJump) && has("wc.month.4"),
          QStringLiteral("Month: the date picker shows that month and the date's agenda"));
    run.click(QStringLiteral("wc.today"));
    settle(900);
    check(state.view() == View::month && state.monthCount() == 3 &&
              sameDay(state.selectedDate(), run.today) && sameDay(state.agendaDate(), run.today) &&
              has("wc.month.0"),
          QStringLiteral("Today (Month): back to this month (and today's agenda); 3 months kept"));
    state.show(View::year);
    settle(700);
    state.jump(yearJump);
    settle(1500);
    check(state.pickedMonth() && sameDay(state.agendaDate(), yearJump) && has("wc.year.2"),
          QStringLiteral("Year: the date picker opens that year's month and the date's agenda"));
    run.click(QStringLiteral("wc.today"));
    settle(900);
    check(sameDay(state.selectedDate(), run.today) && sameMonth(state.pickedMonth(), run.today) &&
              has("wc.year.0"),
          QStringLiteral("Today (Year): back to this year and month"));
    state.returnToDay();
    settle(600);
}

// ---- Time zones and daylight saving ----------------------------------------------------------

void timeZoneChecks(Run& run)
{
    using namespace placementProbes;
    using CheckUtilities::decimal;
    auto& state = run.state;
    const QTimeZone tokyo("Asia/Tokyo");
    const QTimeZone mine = WeatherCalendarState::userZone();
    const QDateTime t13 = run.at(run.tomorrow, 13, 0);
    const auto startsWith = [](const QString& text, const char* start) {
        return text.startsWith(QLatin1String(start));
    };

    run.weather.setForTesting(run.fixtureSnapshot, run.fixtureDaily, run.fixtureHourly, tokyo);
    settle(1000);
    check(state.zone().id() == tokyo.id() && startsWith(state.zoneLabel(), "Tokyo time"),
          QStringLiteral("a Tokyo forecast: the composition runs on Tokyo time"),
          [&] { return state.zoneLabel(); });
    const QDateTime now = WeatherCalendarState::now();
    check(state.today() == PanelCalendar::startOfDay(now, tokyo),
          QStringLiteral("… so Today is Tokyo's today"));
    if (PanelCalendar::offsetAt(mine, now) != PanelCalendar::offsetAt(tokyo, now))
        check(run.recorded(QStringLiteral("wc.zoneChoice")),
              QStringLiteral("City Time / My Time offered (Tokyo isn't your time)"));
    state.setDailyCount(7);
    state.select(t13);
    state.openDetails();
    settle(1000);
    state.scrollTimeline(t13);
    settle(1000);
    check(run.recorded(QStringLiteral("wc.zoneLabel")),
          QStringLiteral("the hours name their time zone"));
    {
        // From a half-hour zone 1 PM falls mid-column in Tokyo: the piece then starts that far
        // into the column that holds it.
        const QDateTime column = hourHolding(t13, tokyo);
        const double into = double(column.secsTo(t13)) / 3600.0 * WCLayout::hourWidth;
        const QString slotID = WeatherCalendarState::slotID(column);
        const auto slot = [&] { return run.frame(QStringLiteral("wc.slot.") + slotID); };
        const auto piece = run.frame(QStringLiteral("wc.seg.span.") + slotID);
        if (!slot() || !piece)
            check(false, QStringLiteral("the appointment in Tokyo's timeline"),
                  [&] { return QStringLiteral("slot ") + rect(slot()); });
        else
            check(near(piece->minX(), slot()->minX() + into, 1),
                  QStringLiteral("a 1 PM (home) appointment is at Tokyo's ") +
                      hourText(t13, tokyo) + QStringLiteral(" hour — the same moment, not moved"));
    }
    check(WeatherCalendarState::hourLabel(t13, std::nullopt, state.zone()) == hourText(t13, tokyo),
          QStringLiteral("… its hour labelled in Tokyo time"));
    const auto span = eventWithID(run.calendar.allEvents(), QStringLiteral("span"));
    check(span && span->start == t13, QStringLiteral("… and the event's real time is unchanged"));

    const CalendarEvent late = *eventWithID(run.fixtureEvents, QStringLiteral("late"));
    const QDateTime lateDay = PanelCalendar::startOfDay(late.start, tokyo);
    const auto lists = [&](const QDateTime& day) {
        return eventWithID(state.dayEvents(day, run.calendar), QStringLiteral("late")).has_value();
    };
    check(
        lists(lateDay),
        QStringLiteral("an evening appointment falls on Tokyo's date for it (crossing midnight)"));
    if (PanelCalendar::dateIn(late.start, tokyo) ==
        PanelCalendar::dateIn(late.end.addSecs(-1), tokyo))
        check(!lists(PanelCalendar::addDays(lateDay, -1, tokyo)),
              QStringLiteral("… and not on the day before"));

    const QDateTime tomorrowInTokyo =
        PanelCalendar::dayStart(PanelCalendar::dateIn(run.tomorrow, mine), tokyo);
    const qint64 expectedDay =
        PanelCalendar::dateIn(now, tokyo).daysTo(PanelCalendar::dateIn(tomorrowInTokyo, tokyo));
    const CalendarEvent holiday = *eventWithID(run.fixtureEvents, QStringLiteral("holiday"));
    {
        const IntRange days = state.dayRange(holiday);
        check(days.lower == expectedDay && days.upper == expectedDay,
              QStringLiteral("an all-day event stays on its calendar date in Tokyo time"), [&] {
                  const IntRange again = state.dayRange(holiday);
                  return window(again) + QStringLiteral(" vs ") + QString::number(expectedDay);
              });
    }
    state.select(tomorrowInTokyo);
    settle(900);
    check(run.recorded(QStringLiteral("wc.band.holiday.") + QString::number(expectedDay)),
          QStringLiteral("… on that date's card"));
    shot(QStringLiteral("wc-tokyo"));

    state.setUseMyTime(true);
    settle(900);
    check(state.zone().id() == mine.id() && startsWith(state.zoneLabel(), "My time"),
          QStringLiteral("My Time: the hours switch to your zone"),
          [&] { return state.zoneLabel(); });
    check(WeatherCalendarState::hourLabel(t13, std::nullopt, state.zone()) == hourText(t13, mine),
          QStringLiteral("… the same appointment at your own hour"));
    state.setUseMyTime(false);
    run.giveFixtureWeather();
    settle(800);
    check(state.zone().id() == mine.id(),
          QStringLiteral("back to a home-city forecast: your own zone"));

    const QTimeZone ny("America/New_York");
    const QList<QDateTime> springSlots = dayHours(PanelCalendar::dayStart({2026, 3, 8}, ny), ny);
    const QList<QDateTime> fallSlots = dayHours(PanelCalendar::dayStart({2026, 11, 1}, ny), ny);
    const QDateTime plainDay = PanelCalendar::dayStart({2026, 6, 1}, ny);
    QList<QDateTime> plainSlots;
    if (springSlots.size() == 23 && fallSlots.size() == 25)
        plainSlots = dayHours(plainDay, ny);
    check(springSlots.size() == 23 && fallSlots.size() == 25 && plainSlots.size() == 24,
          QStringLiteral("clocks forward: 23 hours; back: 25; otherwise 24"), [&] {
              return QString::number(springSlots.size()) + QLatin1Char(' ') +
                     QString::number(fallSlots.size());
          });
    const auto hourly = [](const QList<QDateTime>& starts) {
        for (qsizetype i = 1; i < starts.size(); ++i)
            if (starts.at(i - 1).secsTo(starts.at(i)) != 3600)
                return false;
        return true;
    };
    check(hourly(fallSlots) && hourly(springSlots), QStringLiteral("… every column one real hour"));
    QStringList fallLabels;
    for (qsizetype i = 0; i < fallSlots.size(); ++i)
        fallLabels.append(WeatherCalendarState::hourLabel(
            fallSlots.at(i), i > 0 ? std::optional(fallSlots.at(i - 1)) : std::nullopt, ny));
    check(fallLabels.size() == 25 &&
              QSet<QString>(fallLabels.begin(), fallLabels.end()).size() == 25,
          QStringLiteral("the repeated hour is told apart (") + fallLabels.value(1) +
              QStringLiteral(" / ") + fallLabels.value(2) + QLatin1Char(')'));
    {
        bool halves = false;
        if (springSlots.size() >= 3) {
            const QDateTime start = springSlots.at(1).addSecs(1800);
            const QDateTime windowEnd = springSlots.last().addSecs(3600);
            const auto one = WCLayout::segment(start, start.addSecs(3600), springSlots.at(1),
                                               springSlots.first(), windowEnd);
            const auto three = WCLayout::segment(start, start.addSecs(3600), springSlots.at(2),
                                                 springSlots.first(), windowEnd);
            halves = one.x0 == 46 && one.x1 == 92 && three.x0 == 0 && three.x1 == 46;
        }
        check(halves, QStringLiteral("an hour-long event across the clocks-forward gap (1:30 → "
                                     "3:30) spans one real hour: half of 1 AM, half of 3 AM"));
    }
    {
        const QTimeZone india("Asia/Kolkata");
        const QList<QDateTime> indiaSlots = dayHours(plainDay, india);
        const bool onTheHour = std::all_of(indiaSlots.begin(), indiaSlots.end(), [&](auto& s) {
            return s.toTimeZone(india).time().minute() == 0;
        });
        check(indiaSlots.size() == 24 && onTheHour,
              QStringLiteral("a half-hour zone (India): hours on its own clock"));
    }
    for (const int w : {1024, 1440, 2560}) {
        const double available = std::max(double(w) - 180 - 56 - 28, 112.0);
        const qint64 days = WCLayout::fitting(7, 112, 12, available);
        const qint64 hours = WCLayout::fitting(24, 92, 8, available);
        check(days >= 1 && days <= 7 && double(days) * 112 + double(days - 1) * 12 <= available &&
                  double(hours) * 92 + 8 * double(std::max<qint64>(hours - 1, 0)) <= available,
              QString::number(w) + QStringLiteral(" pt wide: ") + QString::number(days) +
                  QStringLiteral(" days and ") + QString::number(hours) +
                  QStringLiteral(" hours fit at full size"));
    }
    check(NavItems::title(NavItem::myFF) == QStringLiteral("My Files & Folders"),
          QStringLiteral("\"My Files & Folders\" (not \"My F&F\")"));
    check(SettingsTabs::title(SettingsTab::weather) == QStringLiteral("Weather & Calendar") &&
              FloatingToolIDs::settingsTab(FloatingToolID::weatherCalendar) == SettingsTab::weather,
          QStringLiteral("Settings: one Weather & Calendar page"));

    state.returnToDay();
    run.showTomorrowsDetails(7);
    settle(800);
    state.returnToDay();
    run.showTomorrowsDetails(3);
    settle(1000);
    run.scrollTo(0);
}

// ---- Hour paging and short appointments ------------------------------------------------------

void hourPagingChecks(Run& run)
{
    using namespace placementProbes;
    using CheckUtilities::decimal;
    auto& state = run.state;
    const QString span = QStringLiteral("span");
    if (run.fit(92, 8) >= 8) {
        // On the eve of a clock change tomorrow has 23 or 25 hours: the last page starts at
        // the day's column count less eight, not at 16.
        const qint64 last = std::max<qint64>(
            0, state.slotStarts(run.tomorrow, WeatherCalendarState::now()).size() - 8);
        QList<int> forward, expectedForward;
        for (int k = 1; k <= 4; ++k) {
            run.click(QStringLiteral("wc.hours.next"));
            settle(900);
            forward.append(int(state.timelineWindow().lower));
            expectedForward.append(int(std::min<qint64>(8 * k, last)));
        }
        check(forward == expectedForward,
              QStringLiteral("› pages eight hours at a time and stops at the day's end"),
              [&] { return CheckUtilities::listForm(forward); });
        QList<int> backward, expectedBackward;
        for (int k = 1; k <= 3; ++k) {
            run.click(QStringLiteral("wc.hours.back"));
            settle(900);
            backward.append(int(state.timelineWindow().lower));
            expectedBackward.append(int(std::max<qint64>(0, last - 8 * k)));
        }
        check(backward == expectedBackward, QStringLiteral("‹ pages back to midnight"),
              [&] { return CheckUtilities::listForm(backward); });
        check(run.sameDay(state.selectedDate(), run.tomorrow),
              QStringLiteral("… the selected date stays"));
        run.click(QStringLiteral("wc.hours.next"));
        settle(900);
        const auto s13 = run.slot(13), g13 = run.seg(span, 13);
        if (!s13 || !g13)
            check(false, QStringLiteral("the 1 PM appointment after paging"));
        else
            check(near(g13->minX(), s13->minX(), 1),
                  QStringLiteral("after paging, appointments still line up with their hours"));
    }
    run.scrollTo(9);
    const auto m1 = run.seg(QStringLiteral("m1"), 9);
    check(m1 && m1->width >= 45,
          QStringLiteral("a 15-minute appointment is a readable card (half an hour wide)"),
          [&] { return decimal(width(m1)); });
    run.scrollTo(11);
    const auto blip = run.seg(QStringLiteral("blip"), 11);
    check(blip && blip->width >= 45, QStringLiteral("a zero-length one too"),
          [&] { return decimal(width(blip)); });
    if (const auto s11 = run.slot(11); s11 && blip)
        check(near(blip->minX(), s11->minX() + WCLayout::hourWidth * 20 / 60, 1),
              QStringLiteral("… still starting at its time (11:20)"));
    const QList<QRectF> slivers = CheckUtilities::narrowerThan(FloatingTestFrames::instances(),
                                                               QStringLiteral("wc.seg."), 12);
    check(slivers.isEmpty(), QStringLiteral("no sliver-thin appointment pieces anywhere in view"),
          [&] {
              QStringList texts;
              for (const QRectF& frame : slivers)
                  texts.append(CheckText::frame(frame));
              return CheckText::quotedList(texts);
          });
    shot(QStringLiteral("wc-short-events"));
    run.scrollTo(13);
}

} // namespace FloatingCalculatorSelfTest::weatherCalendar
