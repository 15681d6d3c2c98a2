// The real-calendar diagnosis ("wcreal"): the weather-and-calendar panel walked through the
// next seven days of the user's own calendars, one INFO line a day on which timed appointments
// the hour timeline draws at some scroll position, and one check that today's are all drawn,
// also those before the hour the timeline opens at; then the round trip through a throw-away
// calendar of the same store. It writes nothing else.

#include "SelfCheck/Suites/WeatherCalendarRealDiagnosis.h"

#include "AppSupport/CheckWaits.h"
#include "Calendar/CalendarModel.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/EventStore.h"
#include "SelfCheck/FloatingCalculatorSelfTest.h"
#include "SelfCheck/Suites/SuiteFixtures.h"
#include "SelfCheck/Suites/Suites.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QSet>

namespace FloatingCalculatorSelfTest {

namespace RealCalendarDiagnosis {

std::optional<QString> drawnID(const QString& frameName)
{
    if (!frameName.startsWith(segmentPrefix))
        return std::nullopt;
    QStringList pieces = frameName.mid(segmentPrefix.size()).split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    pieces.removeLast();
    return pieces.join(u'.');
}

QString missingDescription(const CalendarKit::CalendarEvent& event, const QTimeZone& zone)
{
    const qint64 minutes = event.start.secsTo(event.end) / 60;
    const QTime start = event.start.toTimeZone(zone).time();
    return QString::number(minutes) + QStringLiteral("min start ") + QString::number(start.hour()) +
           u':' + QString::number(start.minute()) + QStringLiteral(" idLen ") +
           QString::number(event.id.size()) + QStringLiteral(" idHasDot ") +
           (event.id.contains(u'.') ? QStringLiteral("true") : QStringLiteral("false"));
}

bool isTimed(const CalendarKit::CalendarEvent& event)
{
    return !event.isAllDay && event.start.secsTo(event.end) < 86400;
}

} // namespace RealCalendarDiagnosis

// Named, so its helpers never meet a neighbour's of the same name in a unity batch.
namespace realDiagnosis {
namespace {

using namespace RealCalendarDiagnosis;

const QString suiteName = QStringLiteral("weatherCalendarRealDiagnosis");
const QString todayCheck =
    QStringLiteral("real calendar: every timed appointment today is drawn, earlier hours included");

QString statusName(Platform::EventStoreAccess access)
{
    switch (access) {
    case Platform::EventStoreAccess::notDetermined:
        return QStringLiteral("notDetermined");
    case Platform::EventStoreAccess::denied:
        return QStringLiteral("denied");
    case Platform::EventStoreAccess::fullAccess:
        return QStringLiteral("fullAccess");
    }
    return QStringLiteral("unknown");
}

// The calendar folders are read off the main thread: a month asked for lists nothing until its
// read lands, so every list is read again once the model is idle.
QList<CalendarKit::CalendarEvent> listed(CalendarModel& model, const QDateTime& day,
                                         const QTimeZone& zone)
{
    model.events(day, zone);
    CheckWaits::until([&model] { return !model.isLoading(); }, 3000);
    return model.events(day, zone);
}

// The ids of every appointment piece the timeline records now.
void collectDrawn(QSet<QString>& drawn)
{
    for (const auto& [name, frames] : FloatingTestFrames::instances()) {
        if (frames.empty())
            continue;
        if (const auto id = drawnID(name))
            drawn.insert(*id);
    }
}

// The slot index the walk starts at; a run's fixture file may move it on, as a timeline that
// never went back to midnight would.
qsizetype firstIndex()
{
    if (const auto value = SuiteFixtures::value(suiteName, QStringLiteral("first scrolled slot")))
        return qsizetype(value->toInt());
    return 0;
}

void walkDay(CalendarModel& model, WeatherCalendarState& state, const QTimeZone& zone, int offset)
{
    const QDateTime day =
        PanelCalendar::dayStart(PanelCalendar::dateIn(state.today(), zone).addDays(offset), zone);
    const QList<CalendarKit::CalendarEvent> events = listed(model, day, zone);
    QList<CalendarKit::CalendarEvent> timed;
    for (const auto& event : state.dayEvents(day, model))
        if (isTimed(event))
            timed.append(event);

    state.select(day);
    state.openDetails();
    settle(1200);

    QSet<QString> drawn;
    const QList<QDateTime> hours = state.slotStarts(day, WeatherCalendarState::now());
    for (qsizetype index = firstIndex(); index < hours.size(); index += 8) {
        state.scrollTimeline(hours.at(index));
        settle(800);
        collectDrawn(drawn);
    }

    QStringList missing;
    for (const auto& event : timed)
        if (!drawn.contains(event.id))
            missing.append(missingDescription(event, zone));
    QString line = QStringLiteral("day +%1: events %2, timed %3, drawn %4, missing %5")
                       .arg(offset)
                       .arg(events.size())
                       .arg(timed.size())
                       .arg(timed.size() - missing.size())
                       .arg(missing.size());
    if (!missing.isEmpty())
        line += QStringLiteral(" [") + missing.join(QStringLiteral("; ")) + u']';
    info(line);

    if (offset == 0) {
        const auto count = missing.size();
        check(count == 0, todayCheck,
              [count] { return QString::number(count) + QStringLiteral(" missing"); });
    }

    FloatingTestFrames::removeAll(segmentPrefix);
    state.setDetailsOpen(false);
    state.setSelectedEventID(std::nullopt);
    settle(400);
}

} // namespace
} // namespace realDiagnosis

void weatherCalendarRealDiagnosis(const SelfCheckContext& context)
{
    using namespace realDiagnosis;
    if (!context.calendar) {
        check(false, todayCheck, [] { return QStringLiteral("no calendar model"); });
        return;
    }
    CalendarModel& model = *context.calendar;
    const auto& store = model.bridge().store();
    info(QStringLiteral("authorization before asking: ") + statusName(store.authorizationStatus()));
    bool answered = false;
    model.requestAccessIfNeeded([&answered] { answered = true; });
    CheckWaits::until([&] { return answered && !model.isLoading(); }, 5000);
    info(QStringLiteral("access ") +
         (model.accessGranted() ? QStringLiteral("true") : QStringLiteral("false")) +
         QStringLiteral(" (") + statusName(store.authorizationStatus()) +
         QStringLiteral(") sources ") + QString::number(model.calendarSources().size()));

    auto& state = WeatherCalendarState::shared();
    auto& host = FloatingTools::host(FloatingToolID::weatherCalendar);
    state.resetForTesting();
    host.show();
    settle(1500);

    const QTimeZone zone = state.zone();
    for (int offset = 0; offset <= 6; ++offset)
        walkDay(model, state, zone, offset);

    realEventKitEditing(model, state);

    host.close();
    state.resetForTesting();
}

} // namespace FloatingCalculatorSelfTest
