// The round trip through the real calendar store: a throw-away calendar of this computer's own
// gets an event through the calendar model, which the open weather and calendar panel must
// draw; the event is edited and deleted, then a weekly series loses one occurrence and then
// all of them, and the calendar goes again. No other calendar is ever written.

#include "Calendar/CalendarModel.h"
#include "Calendar/EventWriteMessage.h"
#include "Floating/Panels/FloatingTools.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QScopeGuard>

#include <cmath>

namespace FloatingCalculatorSelfTest {

namespace realCalendar {
namespace {

const QString calendarName = QStringLiteral("Tolvane Test (temporary)");

QString detailsText(const CalendarEventDetails& details)
{
    const auto text = [](const std::optional<QString>& value) {
        return value ? QLatin1Char('"') + *value + QLatin1Char('"') : QStringLiteral("none");
    };
    return QStringLiteral("location ") + text(details.location) + QStringLiteral(" notes ") +
           text(details.notes) + QStringLiteral(" alertMinutesBefore ") +
           (details.alertMinutesBefore ? QString::number(*details.alertMinutesBefore)
                                       : QStringLiteral("none")) +
           QStringLiteral(" isRecurring ") +
           (details.isRecurring ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral(" calendarWritable ") +
           (details.calendarWritable ? QStringLiteral("true") : QStringLiteral("false"));
}

// Every change is read back only once the model has its new month in hand.
void refreshed(CalendarModel& model, int milliseconds)
{
    model.refresh();
    settle(milliseconds);
    waitUntil(2000, [&model] { return !model.isLoading(); });
}

// The minute past 10 the single event starts at, which its drawing check expects halfway along
// the 10 o'clock column; a run's fixture file may move it, so that the check meets a piece
// that does not start where it should.
int singleStartMinute()
{
    if (const auto value = SuiteFixtures::value(QStringLiteral("weatherCalendarRealDiagnosis"),
                                                QStringLiteral("single start minute")))
        return value->toInt();
    return 30;
}

} // namespace
} // namespace realCalendar

void realEventKitEditing(CalendarModel& model, WeatherCalendarState& state)
{
    using namespace realCalendar;
    using CalendarKit::CalendarEvent;
    const auto made = model.bridge().makeTemporaryLocalCalendar(calendarName);
    if (!made) {
        info(QStringLiteral("no writable local calendar folder: real editing tests skipped (no "
                            "other calendar is ever used)"));
        return;
    }
    const QString calendarID = *made;
    // A saved choice of calendars would leave the new one out: it is shown for the trip alone.
    const bool wasShown = model.isCalendarShown(calendarID);
    model.showCalendarForTesting(calendarID, true);
    const auto cleanUp = qScopeGuard([&] {
        state.closeDetails();
        if (!wasShown)
            model.showCalendarForTesting(calendarID, false);
        model.bridge().removeTemporaryLocalCalendar(calendarID, calendarName);
        model.refresh();
    });
    model.refresh();
    settle(500);

    const QTimeZone zone = state.zone();
    const QDateTime testDay = PanelCalendar::addDays(state.today(), 1, zone);
    const auto at = [&](const QDateTime& day, int hour, int minute) {
        return PanelCalendar::fromWallClock(PanelCalendar::dateIn(day, zone), QTime(hour, minute),
                                            zone);
    };
    QList<QDateTime> occurrenceDays;
    for (const int days : {0, 7, 14, 21})
        occurrenceDays.append(PanelCalendar::addDays(testDay, days, zone));
    const auto lookup = [&](const QString& title,
                            const QDateTime& day) -> std::optional<CalendarEvent> {
        // A month the model has not read yet comes back empty while it is read off the main
        // thread: the lookup asks once, waits for the read, then looks.
        model.events(day, zone);
        waitUntil(2000, [&model] { return !model.isLoading(); });
        for (const CalendarEvent& event : model.events(day, zone))
            if (event.title == title && event.calendarID == calendarID)
                return event;
        return std::nullopt;
    };
    const QString weeklyTitle = QStringLiteral("Tolvane test weekly");
    const auto weekly = [&] {
        QList<CalendarEvent> found;
        for (const QDateTime& day : occurrenceDays)
            if (const auto event = lookup(weeklyTitle, day))
                found.append(*event);
        return found;
    };

    const NewCalendarEvent created{.title = QStringLiteral("Tolvane test single"),
                                   .start = at(testDay, 10, singleStartMinute()),
                                   .end = at(testDay, 12, 15),
                                   .isAllDay = false,
                                   .calendarID = calendarID,
                                   .location = QStringLiteral("Room T"),
                                   .notes = QStringLiteral("temporary"),
                                   .alertMinutesBefore = 10};
    check(!model.createEvent(created), QStringLiteral("real EventKit: a new event saves"));
    refreshed(model, 400);

    const auto event = lookup(created.title, testDay);
    if (!event) {
        check(false, QStringLiteral("real EventKit: the new event is in the calendar"));
        return;
    }
    check(event->start == created.start && event->end == created.end,
          QStringLiteral("… at its times"));
    const CalendarEventDetails details = model.details(*event);
    check(details.location == QStringLiteral("Room T") &&
              details.notes == QStringLiteral("temporary") && details.alertMinutesBefore == 10 &&
              details.calendarWritable && !details.isRecurring,
          QStringLiteral("… with its location, notes and alert"),
          [&] { return detailsText(details); });
    state.select(testDay);
    state.openDetails();
    settle(1000);
    state.scrollTimeline(at(testDay, 10, 0));
    settle(1000);

    {
        const FloatingToolHost& host = FloatingTools::host(FloatingToolID::weatherCalendar);
        const auto frame = [&](const QString& prefix, int hour) {
            return listFrame(host, prefix + WeatherCalendarState::slotID(at(testDay, hour, 0)));
        };
        const QString piece = QStringLiteral("wc.seg.") + event->id + QLatin1Char('.');
        const auto slot10 = frame(QStringLiteral("wc.slot."), 10);
        const auto slot12 = slot10 ? frame(QStringLiteral("wc.slot."), 12) : std::nullopt;
        const auto piece10 = slot12 ? frame(piece, 10) : std::nullopt;
        const auto piece12 = piece10 ? frame(piece, 12) : std::nullopt;
        if (!piece12)
            check(false, QStringLiteral("real EventKit: the event drawn under its hours"));
        else
            check(std::fabs(piece10->minX() - (slot10->minX() + 46)) < 1 &&
                      std::fabs(piece12->maxX() - (slot12->minX() + 23)) < 1,
                  QStringLiteral("real EventKit: 10:30–12:15 drawn from halfway along 10 to a "
                                 "quarter into 12"));
    }

    NewCalendarEvent edited = created;
    edited.title = QStringLiteral("Tolvane test single (edited)");
    edited.start = at(testDay, 11, 0);
    edited.end = at(testDay, 12, 0);
    edited.alertMinutesBefore = std::nullopt;
    check(!model.updateEvent(*event, edited, false, true),
          QStringLiteral("real EventKit: an edit saves"));
    refreshed(model, 400);
    const auto changed = lookup(edited.title, testDay);
    check(changed && changed->id == event->id && changed->start == edited.start &&
              changed->end == edited.end && !lookup(created.title, testDay),
          QStringLiteral("… the same event, changed"), [&] {
              return changed ? changed->start.toUTC().toString(
                                   QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"))
                             : QStringLiteral("missing");
          });
    if (changed) {
        check(!model.details(*changed).alertMinutesBefore,
              QStringLiteral("… alert removed as asked"));
        check(!model.deleteEvent(*changed, false),
              QStringLiteral("real EventKit: Delete removes it"));
        refreshed(model, 400);
        check(!lookup(edited.title, testDay), QStringLiteral("… gone from the calendar"));
    }

    // The store's own writer makes the series; it writes only into a calendar of this
    // computer's that this run made.
    if (const auto error = model.bridge().makeTemporaryRepeatingEvent(
            calendarID, weeklyTitle, at(testDay, 14, 0), at(testDay, 15, 0))) {
        check(false, QStringLiteral("real EventKit: repeating test event"),
              [&] { return eventWriteMessage(*error); });
        return;
    }
    refreshed(model, 400);
    const QList<CalendarEvent> series = weekly();
    check(series.size() == 4 && model.details(series.first()).isRecurring,
          QStringLiteral("real EventKit: a weekly event, four occurrences"),
          [&] { return QString::number(series.size()); });
    if (series.size() < 4)
        return;
    check(!model.deleteEvent(series.at(1), false), QStringLiteral("deleting one occurrence"));
    refreshed(model, 400);
    const QList<CalendarEvent> left = weekly();
    check(left.size() == 3 && !lookup(weeklyTitle, occurrenceDays.at(1)),
          QStringLiteral("… removes only that one"),
          [&] { return QString::number(left.size()) + QStringLiteral(" left"); });
    // With none left there is nothing to delete through: the series check fails on its own.
    check(!left.isEmpty() && !model.deleteEvent(left.first(), true),
          QStringLiteral("deleting the series"));
    refreshed(model, 400);
    bool anyLeft = false;
    for (const QDateTime& day : occurrenceDays)
        anyLeft = anyLeft || lookup(weeklyTitle, day).has_value();
    check(!anyLeft, QStringLiteral("… removes them all"));
}

} // namespace FloatingCalculatorSelfTest
