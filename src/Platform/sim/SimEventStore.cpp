#include "Platform/sim/SimEventStore.h"

#include <algorithm>

namespace Platform::sim {

void SimEventStore::requestFullAccess(
    std::function<void(bool granted, std::optional<QString> error)> done)
{
    ++requestCount;
    if (access == EventStoreAccess::notDetermined && !requestError)
        access = grantOnRequest ? EventStoreAccess::fullAccess : EventStoreAccess::denied;
    if (done)
        done(access == EventStoreAccess::fullAccess && !requestError, requestError);
}

std::optional<EventStoreCalendar> SimEventStore::calendar(const QString& identifier) const
{
    for (const auto& c : calendarList) {
        if (c.identifier == identifier)
            return c;
    }
    return std::nullopt;
}

QList<EventStoreEvent> SimEventStore::events(const QDateTime& from, const QDateTime& to) const
{
    if (access != EventStoreAccess::fullAccess)
        return {};
    QList<EventStoreEvent> list;
    for (const auto& e : eventList) {
        if (e.start < to && (e.end > from || (e.start == e.end && e.start >= from)))
            list << e;
    }
    return list;
}

std::optional<EventStoreEvent> SimEventStore::event(const QString& identifier) const
{
    for (const auto& e : eventList) {
        if (e.identifier == identifier)
            return e;
    }
    return std::nullopt;
}

std::optional<EventStoreWriteError> SimEventStore::save(const EventStoreEvent& event,
                                                        EventStoreSpan span)
{
    if (writeError)
        return writeError;
    savedSpans << span;
    EventStoreEvent stored = event;
    if (stored.calendarIdentifier && !calendar(*stored.calendarIdentifier))
        stored.calendarIdentifier = defaultCalendar;
    if (!stored.calendarIdentifier)
        stored.calendarIdentifier = defaultCalendar;
    if (stored.identifier.isEmpty()) {
        stored.identifier = QStringLiteral("sim-%1").arg(nextIdentifier_++);
        stored.occurrenceDate = stored.start;
        eventList << stored;
        return std::nullopt;
    }
    for (auto& e : eventList) {
        if (e.identifier == stored.identifier && e.occurrenceDate == stored.occurrenceDate) {
            e = stored;
            return std::nullopt;
        }
    }
    return EventStoreWriteError{EventStoreWriteError::Kind::gone};
}

std::optional<EventStoreWriteError> SimEventStore::remove(const EventStoreEvent& event,
                                                          EventStoreSpan span)
{
    if (writeError)
        return writeError;
    removedSpans << span;
    const auto before = eventList.size();
    eventList.removeIf([&](const EventStoreEvent& e) {
        if (e.identifier != event.identifier)
            return false;
        return span == EventStoreSpan::futureEvents ? e.occurrenceDate >= event.occurrenceDate
                                                    : e.occurrenceDate == event.occurrenceDate;
    });
    if (eventList.size() == before)
        return EventStoreWriteError{EventStoreWriteError::Kind::gone};
    return std::nullopt;
}

std::optional<QString> SimEventStore::makeLocalCalendar(const QString& title)
{
    EventStoreCalendar calendar{QStringLiteral("sim-calendar-%1").arg(nextIdentifier_++), title,
                                QStringLiteral("#0A84FF"), true, true};
    calendarList << calendar;
    return calendar.identifier;
}

std::optional<EventStoreWriteError> SimEventStore::removeCalendar(const QString& identifier)
{
    if (writeError)
        return writeError;
    if (!calendar(identifier))
        return EventStoreWriteError{EventStoreWriteError::Kind::noSuchCalendar};
    calendarList.removeIf([&](const EventStoreCalendar& c) { return c.identifier == identifier; });
    eventList.removeIf(
        [&](const EventStoreEvent& e) { return e.calendarIdentifier == identifier; });
    return std::nullopt;
}

} // namespace Platform::sim
