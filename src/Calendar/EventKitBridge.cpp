#include "Calendar/EventKitBridge.h"

#include "AppSupport/AppStoreOverride.h"
#include "CalendarKit/CalendarEventDetails.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/Clock.h"
#include "Platform/EventStore.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QHash>
#include <QUuid>

#include <cmath>

using CalendarKit::CalendarEvent;
using CalendarKit::CalendarSource;
using Platform::EventStoreAccess;
using Platform::EventStoreAlarm;
using Platform::EventStoreCalendar;
using Platform::EventStoreEvent;
using Platform::EventStoreFrequency;
using Platform::EventStoreRecurrenceRule;
using Platform::EventStoreSpan;

namespace {

QString frequencyWord(EventStoreFrequency frequency)
{
    switch (frequency) {
    case EventStoreFrequency::secondly:
        return QStringLiteral("secondly");
    case EventStoreFrequency::minutely:
        return QStringLiteral("minutely");
    case EventStoreFrequency::hourly:
        return QStringLiteral("hourly");
    case EventStoreFrequency::daily:
        return QStringLiteral("daily");
    case EventStoreFrequency::weekly:
        return QStringLiteral("weekly");
    case EventStoreFrequency::monthly:
        return QStringLiteral("monthly");
    case EventStoreFrequency::yearly:
        break;
    }
    return QStringLiteral("yearly");
}

std::optional<EventStoreFrequency> storeFrequency(CalendarKit::RecurrenceFrequency frequency)
{
    switch (frequency) {
    case CalendarKit::RecurrenceFrequency::none:
        return std::nullopt;
    case CalendarKit::RecurrenceFrequency::daily:
        return EventStoreFrequency::daily;
    case CalendarKit::RecurrenceFrequency::weekly:
        return EventStoreFrequency::weekly;
    case CalendarKit::RecurrenceFrequency::monthly:
        return EventStoreFrequency::monthly;
    case CalendarKit::RecurrenceFrequency::yearly:
        return EventStoreFrequency::yearly;
    }
    return std::nullopt;
}

std::optional<QString> textOrNone(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

EventStoreAlarm alarmBefore(int minutes)
{
    return EventStoreAlarm{.relativeOffset = -double(minutes) * 60, .absoluteDate = std::nullopt};
}

// The named calendar when the store knows it, else the default one for new events.
std::optional<QString> targetCalendar(const Platform::EventStore& store,
                                      const std::optional<QString>& calendarID)
{
    if (calendarID && store.calendar(*calendarID))
        return calendarID;
    return store.defaultCalendarForNewEvents();
}

CalendarEvent convert(const EventStoreEvent& e, const QHash<QString, EventStoreCalendar>& calendars)
{
    CalendarEvent event;
    event.id = e.identifier.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                                      : e.identifier;
    event.title = e.title.isEmpty() ? QStringLiteral("Untitled") : e.title;
    if (e.isCancelled)
        event.title.prepend(EventKitBridge::cancelledMark);
    event.start = e.start;
    event.end = e.end;
    event.isAllDay = e.isAllDay;
    const auto calendar =
        e.calendarIdentifier ? calendars.constFind(*e.calendarIdentifier) : calendars.constEnd();
    if (calendar != calendars.constEnd()) {
        event.calendarID = calendar->identifier;
        event.calendarColorHex = calendar->colorHex;
        event.calendarTitle = calendar->title;
    } else {
        event.calendarID = e.calendarIdentifier.value_or(QStringLiteral("default"));
    }
    event.location = e.location;
    event.notes = e.notes;
    event.url = e.url;
    event.isRecurring = !e.recurrenceRules.isEmpty();
    if (!e.recurrenceRules.isEmpty()) {
        const auto& rule = e.recurrenceRules.first();
        event.recurrenceSummary = CalendarKit::CalendarEventDetails::recurrenceSummary(
            frequencyWord(rule.frequency), rule.interval);
    }
    return event;
}

} // namespace

EventKitBridge::EventKitBridge() : EventKitBridge(Platform::eventStore()) {}

EventKitBridge::EventKitBridge(Platform::EventStore& store) : store_(&store) {}

void EventKitBridge::requestAccess(std::function<void(bool granted)> done)
{
    if (!SystemPrompt::stepAside(store_->fullAccessRequestShows())) {
        done(store_->authorizationStatus() == EventStoreAccess::fullAccess);
        return;
    }
    store_->requestFullAccess([done](bool granted, std::optional<QString> error) {
        if (error) {
            Platform::log().error(logCategory, QStringLiteral("requestAccess failed: ") + *error);
            done(false);
            return;
        }
        done(granted);
    });
}

QList<CalendarEvent> EventKitBridge::events(const QDateTime& from, const QDateTime& to) const
{
    QHash<QString, EventStoreCalendar> calendars;
    for (const auto& c : store_->calendars())
        calendars.insert(c.identifier, c);
    QList<CalendarEvent> list;
    for (const auto& e : store_->events(from, to))
        list << convert(e, calendars);
    return list;
}

QList<QList<CalendarEvent>>
EventKitBridge::eventsInWindows(const QList<Platform::EventStoreWindow>& windows) const
{
    QHash<QString, EventStoreCalendar> calendars;
    for (const auto& c : store_->calendars())
        calendars.insert(c.identifier, c);
    QList<QList<CalendarEvent>> lists;
    for (const auto& read : store_->eventsInWindows(windows)) {
        QList<CalendarEvent>& list = lists.emplace_back();
        list.reserve(read.size());
        for (const auto& e : read)
            list << convert(e, calendars);
    }
    return lists;
}

QList<CalendarEvent> EventKitBridge::upcomingEvents(double lookahead) const
{
    const QDateTime now = Platform::clock().now();
    return events(now, now.addMSecs(qint64(lookahead * 1000)));
}

QList<CalendarSource> EventKitBridge::calendarSources() const
{
    QList<CalendarSource> list;
    for (const auto& c : store_->calendars())
        list << CalendarSource{.id = c.identifier,
                               .name = c.title,
                               .colorHex = c.colorHex,
                               .allowsContentModifications = c.allowsContentModifications};
    return list;
}

std::optional<EventKitBridge::WriteError>
EventKitBridge::createEvent(const NewCalendarEvent& values)
{
    EventStoreEvent event;
    event.title = values.title;
    event.isAllDay = values.isAllDay;
    event.start = values.start;
    event.end = values.end;
    event.location = textOrNone(values.location);
    event.notes = textOrNone(values.notes);
    if (values.alertMinutesBefore)
        event.alarms << alarmBefore(*values.alertMinutesBefore);
    event.calendarIdentifier = targetCalendar(*store_, values.calendarID);
    return store_->save(event, EventStoreSpan::thisEvent);
}

std::optional<EventKitBridge::WriteError>
EventKitBridge::createEvent(const CalendarKit::ParsedQuickAdd& parsed,
                            const std::optional<QString>& calendarID,
                            std::optional<int> alertMinutesBefore)
{
    EventStoreEvent event;
    event.title = parsed.title;
    event.start = parsed.start;
    event.end = parsed.end;
    event.location = parsed.location;
    event.isAllDay = parsed.isAllDay;
    if (alertMinutesBefore)
        event.alarms << alarmBefore(*alertMinutesBefore);
    event.calendarIdentifier = targetCalendar(*store_, calendarID);
    if (const auto frequency = storeFrequency(parsed.recurrence))
        event.recurrenceRules << EventStoreRecurrenceRule{
            .frequency = *frequency, .interval = 1, .occurrenceCount = std::nullopt};
    return store_->save(event, EventStoreSpan::thisEvent);
}

int EventKitBridge::minutesBefore(double offset)
{
    const double minutes = std::round(offset / -60.0);
    if (!std::isfinite(minutes) || minutes <= 0)
        return 0;
    return minutes > 1e9 ? 1000000000 : int(minutes);
}

std::optional<EventStoreEvent> EventKitBridge::occurrence(const CalendarEvent& event) const
{
    const auto nearby = store_->events(event.start.addSecs(-1), event.end.addSecs(1));
    for (const auto& e : nearby) {
        if (e.identifier == event.id && e.start == event.start)
            return e;
    }
    // An occurrence of a series that moved or went stands for no other occurrence: the first
    // one of the series is never edited in its place.
    if (event.isRecurring)
        return std::nullopt;
    auto stored = store_->event(event.id);
    if (stored && !stored->recurrenceRules.isEmpty())
        return std::nullopt;
    return stored;
}

std::optional<CalendarEventDetails> EventKitBridge::details(const CalendarEvent& event) const
{
    const auto found = occurrence(event);
    if (!found)
        return std::nullopt;
    CalendarEventDetails details;
    if (!found->alarms.isEmpty()) {
        const auto& alarm = found->alarms.first();
        if (!alarm.absoluteDate && alarm.relativeOffset)
            details.alertMinutesBefore = minutesBefore(*alarm.relativeOffset);
    }
    details.location = found->location;
    details.notes = found->notes;
    details.isRecurring = !found->recurrenceRules.isEmpty() || found->isDetached;
    if (found->calendarIdentifier) {
        if (const auto calendar = store_->calendar(*found->calendarIdentifier))
            details.calendarWritable = calendar->allowsContentModifications;
    }
    return details;
}

std::optional<EventKitBridge::WriteError> EventKitBridge::update(const CalendarEvent& event,
                                                                 const NewCalendarEvent& values,
                                                                 bool futureEvents,
                                                                 bool alertChanged)
{
    auto found = occurrence(event);
    if (!found)
        return WriteError{WriteError::Kind::gone};
    // The mark is the listing's, not the event's: an edit that kept it keeps the stored title.
    found->title = found->isCancelled && values.title.startsWith(cancelledMark)
                       ? values.title.mid(cancelledMark.size())
                       : values.title;
    found->isAllDay = values.isAllDay;
    found->start = values.start;
    found->end = values.end;
    found->location = textOrNone(values.location);
    found->notes = textOrNone(values.notes);
    if (alertChanged) {
        found->alarms.clear();
        if (values.alertMinutesBefore)
            found->alarms << alarmBefore(*values.alertMinutesBefore);
    }
    if (values.calendarID && values.calendarID != found->calendarIdentifier &&
        store_->calendar(*values.calendarID))
        found->calendarIdentifier = values.calendarID;
    return store_->save(*found,
                        futureEvents ? EventStoreSpan::futureEvents : EventStoreSpan::thisEvent);
}

std::optional<EventKitBridge::WriteError> EventKitBridge::remove(const CalendarEvent& event,
                                                                 bool wholeSeries)
{
    const auto found = wholeSeries ? store_->event(event.id) : occurrence(event);
    if (!found)
        return WriteError{WriteError::Kind::gone};
    return store_->remove(*found,
                          wholeSeries ? EventStoreSpan::futureEvents : EventStoreSpan::thisEvent);
}

std::optional<QString> EventKitBridge::makeTemporaryLocalCalendar(const QString& name)
{
    const auto id = store_->makeLocalCalendar(name);
    if (id)
        temporaryCalendars_.insert(*id);
    return id;
}

std::optional<EventKitBridge::WriteError>
EventKitBridge::makeTemporaryRepeatingEvent(const QString& calendarID, const QString& title,
                                            const QDateTime& start, const QDateTime& end)
{
    const auto calendar = store_->calendar(calendarID);
    if (!calendar || !calendar->isLocal)
        return std::nullopt;
    EventStoreEvent event;
    event.title = title;
    event.start = start;
    event.end = end;
    event.calendarIdentifier = calendarID;
    event.recurrenceRules << EventStoreRecurrenceRule{
        .frequency = EventStoreFrequency::weekly, .interval = 1, .occurrenceCount = 4};
    return store_->save(event, EventStoreSpan::thisEvent);
}

std::optional<EventKitBridge::WriteError>
EventKitBridge::removeTemporaryLocalCalendar(const QString& id, const QString& name)
{
    const auto calendar = store_->calendar(id);
    if (!calendar || !calendar->isLocal || calendar->title != name ||
        !temporaryCalendars_.contains(id))
        return std::nullopt;
    const auto error = store_->removeCalendar(id);
    if (!error)
        temporaryCalendars_.remove(id);
    return error;
}

std::optional<QString> EventKitBridge::filePath(const CalendarEvent& event) const
{
    return store_->filePath(event.id);
}
