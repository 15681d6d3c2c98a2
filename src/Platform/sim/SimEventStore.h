#pragma once

#include "Platform/EventStore.h"

namespace Platform::sim {

// An in-memory calendar store with scripted access: what the request answers, whether writes
// fail, and which events and calendars there are. Occurrences are stored as given; repeating
// series are not expanded. Records the spans of writes and removals.
class SimEventStore final : public EventStore {
public:
    EventStoreAccess access = EventStoreAccess::fullAccess;
    // What a request answers while access is not determined; the access follows it.
    bool grantOnRequest = true;
    std::optional<QString> requestError;
    int requestCount = 0;
    // Every write or removal fails so while it is set (ENOSPC: for want of room).
    std::optional<EventStoreWriteError> writeError;

    QList<EventStoreCalendar> calendarList;
    QList<EventStoreEvent> eventList;
    std::optional<QString> defaultCalendar;
    QStringList folders;
    QList<EventStoreSpan> savedSpans;
    QList<EventStoreSpan> removedSpans;
    // Whether the change handler counts as hearing of every change.
    bool tellsEveryChange = false;
    // What every read says it left out.
    QList<EventStoreReadNotice> notices;

    // Tells the change handler that the store changed underneath.
    void changeUnderneath()
    {
        if (changeHandler_)
            changeHandler_();
    }

    EventStoreAccess authorizationStatus() const override { return access; }
    // A prompt shows while access is not determined, as where the system asks.
    RequestShows fullAccessRequestShows() const override
    {
        return access == EventStoreAccess::notDetermined ? RequestShows::window
                                                         : RequestShows::nothing;
    }
    void requestFullAccess(
        std::function<void(bool granted, std::optional<QString> error)> done) override;
    QList<EventStoreCalendar> calendars() const override { return calendarList; }
    std::optional<EventStoreCalendar> calendar(const QString& identifier) const override;
    std::optional<QString> defaultCalendarForNewEvents() const override { return defaultCalendar; }
    QList<EventStoreEvent> events(const QDateTime& from, const QDateTime& to) const override;
    std::optional<EventStoreEvent> event(const QString& identifier) const override;
    std::optional<EventStoreWriteError> save(const EventStoreEvent& event,
                                             EventStoreSpan span) override;
    std::optional<EventStoreWriteError> remove(const EventStoreEvent& event,
                                               EventStoreSpan span) override;
    std::optional<QString> makeLocalCalendar(const QString& title) override;
    std::optional<EventStoreWriteError> removeCalendar(const QString& identifier) override;
    void setFolders(const QStringList& roots) override { folders = roots; }
    void setChangeHandler(std::function<void()> handler) override
    {
        changeHandler_ = std::move(handler);
    }
    bool seesEveryChange() const override { return tellsEveryChange; }
    QList<EventStoreReadNotice> readNotices() const override { return notices; }

private:
    std::function<void()> changeHandler_;
    int nextIdentifier_ = 1;
};

} // namespace Platform::sim
