// The calendar's and the timer's part of the model self-test: in-memory fixture events and
// countdowns, the upcoming grouping, per-calendar switches, quick add, urgent selection, pause,
// resume, removal, the duration text and both switches.

#include "Calendar/CalendarModel.h"
#include "CalendarKit/UpcomingGrouping.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "SelfCheck/SelfTest.h"
#include "Timer/TimerModel.h"
#include "TimerKit/ReferenceDate.h"
#include "TimerKit/TimerDisplay.h"

#include <algorithm>

namespace SelfTest {

namespace {

using CalendarKit::CalendarEvent;

bool hasEvent(const QList<CalendarEvent>& events, const QString& id)
{
    return std::any_of(events.begin(), events.end(),
                       [&id](const CalendarEvent& event) { return event.id == id; });
}

CalendarEvent fixtureEvent(const QString& id, const QString& title, const QDateTime& base,
                           int startSeconds, int endSeconds, const QString& calendar)
{
    CalendarEvent event;
    event.id = id;
    event.title = title;
    event.start = base.addSecs(startSeconds);
    event.end = base.addSecs(endSeconds);
    event.calendarID = calendar;
    return event;
}

} // namespace

void testCalendar(Report& report, CalendarModel& model)
{
    report.check(QStringLiteral("Calendar defaults to enabled"), model.isEnabled());
    model.setEnabled(false);
    report.check(QStringLiteral("Calendar's own Enabled toggle stops the poll"),
                 !model.isEnabled());
    model.setEnabled(true);
    report.check(QStringLiteral("Calendar's own Enabled toggle flips back on"), model.isEnabled());

    // "Soon" starts half an hour after the base: late in the evening that is tomorrow, and the
    // day agenda of today would miss it. The base stays an hour before the day's end at the
    // latest, where "soon" has begun today and not yet ended.
    QDateTime base = Platform::clock().now();
    const QDateTime dayEnd(base.toTimeZone(model.timeZone()).date().addDays(1), QTime(0, 0),
                           model.timeZone());
    if (base.secsTo(dayEnd) < 3600)
        base = dayEnd.addSecs(-3600);
    model.setEventsForTesting(
        {fixtureEvent(QStringLiteral("soon"), QStringLiteral("Soon"), base, 1800, 3600,
                      QStringLiteral("work")),
         fixtureEvent(QStringLiteral("later"), QStringLiteral("Later"), base, 90000, 93600,
                      QStringLiteral("personal"))},
        {{QStringLiteral("work"), QStringLiteral("Work"), QStringLiteral("#0A84FF"), true},
         {QStringLiteral("personal"), QStringLiteral("Personal"), QStringLiteral("#2BC48A"), true}},
        {});
    report.check(QStringLiteral("setEventsForTesting marks access granted"), model.accessGranted());

    const QList<CalendarEvent> events = model.events();
    const QDateTime now = Platform::clock().now();
    const auto next = CalendarKit::UpcomingGrouping::next(events, now);
    report.check(QStringLiteral("the next event is the soonest one that hasn't ended"),
                 next && next->id == QStringLiteral("soon"));
    QStringList grouped;
    for (const auto& group : CalendarKit::UpcomingGrouping::group(events, now, model.timeZone()))
        for (const auto& event : group.events)
            grouped.append(event.id);
    grouped.sort();
    report.check(QStringLiteral("grouped upcoming events include both fixture events"),
                 grouped == QStringList{QStringLiteral("later"), QStringLiteral("soon")});
    report.check(QStringLiteral("the day agenda for today includes the soon-fixture event"),
                 hasEvent(CalendarKit::UpcomingGrouping::events(base, events, model.timeZone()),
                          QStringLiteral("soon")));

    report.check(QStringLiteral("a calendar set is enabled by default"),
                 model.isCalendarShown(QStringLiteral("personal")));
    model.setCalendarEnabled(QStringLiteral("personal"), false);
    report.check(QStringLiteral("disabling a calendar set hides its events"),
                 !hasEvent(model.events(), QStringLiteral("later")));
    report.check(QStringLiteral("the other set's events are unaffected"),
                 hasEvent(model.events(), QStringLiteral("soon")));
    model.setCalendarEnabled(QStringLiteral("personal"), true);
    report.check(QStringLiteral("re-enabling a calendar set brings its events back"),
                 hasEvent(model.events(), QStringLiteral("later")));

    model.submitQuickAdd(QStringLiteral("no date in this text"));
    report.check(QStringLiteral("an ambiguous quick-add sets an error instead of guessing"),
                 model.quickAddError().has_value());
    report.check(QStringLiteral("no calendar chosen for quick-add defaults to nil "
                                "(store.defaultCalendarForNewEvents)"),
                 !model.quickAddCalendarID().has_value());
    model.setQuickAddCalendarID(QStringLiteral("work"));
    report.check(QStringLiteral("choosing a calendar for quick-add is reflected on the model"),
                 model.quickAddCalendarID() == QStringLiteral("work"));
}

void testTimer(Report& report, TimerModel& model)
{
    using TimerKit::TimerSession;
    const double base = TimerKit::ReferenceDate::seconds(Platform::clock().now());
    const TimerSession soon = TimerSession::countdown(QStringLiteral("Soon"), 60, base);
    const TimerSession later = TimerSession::countdown(QStringLiteral("Later"), 600, base);
    model.setSessions({later, soon});

    const auto urgent = TimerKit::ActiveTimerSelection::mostUrgent(model.sessions(), base);
    report.check(QStringLiteral("the urgent-selection picks the soonest running countdown"),
                 urgent && urgent->name() == QStringLiteral("Soon"));
    model.pause(soon.id());
    const auto paused = model.session(soon.id());
    report.check(QStringLiteral("pausing a session marks it paused"), paused && paused->isPaused());
    const auto next = TimerKit::ActiveTimerSelection::mostUrgent(model.sessions(), base);
    report.check(QStringLiteral("a paused session is skipped by urgent-selection"),
                 next && next->name() == QStringLiteral("Later"));
    model.resume(soon.id());
    const auto resumed = model.session(soon.id());
    report.check(QStringLiteral("resuming clears the paused flag"),
                 resumed && !resumed->isPaused());
    model.remove(later.id());
    report.check(QStringLiteral("removing a session drops it from the list"),
                 !model.session(later.id()));
    report.check(QStringLiteral("duration text formats minutes and seconds"),
                 TimerKit::TimerDisplay::text(125) == QStringLiteral("2:05"));

    report.check(QStringLiteral("Timer defaults to enabled"), model.isEnabled());
    model.setEnabled(false);
    report.check(QStringLiteral("Timer's own Enabled toggle stops the 1Hz tick"),
                 !model.isEnabled());
    model.setEnabled(true);
    report.check(QStringLiteral("Timer's own Enabled toggle restarts it"), model.isEnabled());
}

} // namespace SelfTest
