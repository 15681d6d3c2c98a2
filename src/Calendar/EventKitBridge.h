#pragma once

#include "CalendarKit/CalendarEvent.h"
#include "CalendarKit/QuickAddParser.h"
#include "Platform/EventStore.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace Platform {
class EventStore;
struct EventStoreEvent;
} // namespace Platform

// What the user entered for a new or edited event.
struct NewCalendarEvent {
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    std::optional<QString> calendarID; // none: the store's default calendar for new events
    std::optional<QString> location;   // none or empty: no location
    std::optional<QString> notes;      // none or empty: no notes
    std::optional<int> alertMinutesBefore;

    friend bool operator==(const NewCalendarEvent&, const NewCalendarEvent&) = default;
};

// The facts about one event that the editors need beyond what its row shows. (The calendar
// kit's namespace of event texts has the same name; this is the app's record.)
struct CalendarEventDetails {
    std::optional<QString> location;
    std::optional<QString> notes;
    // Minutes before the start of the first alarm; none without one or for a fixed-date one.
    std::optional<int> alertMinutesBefore;
    bool isRecurring = false;
    bool calendarWritable = false;

    friend bool operator==(const CalendarEventDetails&, const CalendarEventDetails&) = default;
};

// The one way from the calendar model to the user's calendar store: asks for access, reads
// calendars and occurrences as the calendar kit's values, and writes new, changed and removed
// events with their alerts and repeat rules. It keeps nothing but the store. A failed write
// comes back as the store's kind of it, worded by whoever shows it; an occurrence that is gone
// is `gone`. Main thread only.
class EventKitBridge {
public:
    using WriteError = Platform::EventStoreWriteError;
    static inline const QString logCategory = QStringLiteral("calendar-access");
    // What a called-off event's title starts with wherever it is listed, as other calendar
    // programs mark one, so that nobody turns up to it.
    static inline const QString cancelledMark = QStringLiteral("Cancelled: ");

    // The installed platform store.
    EventKitBridge();
    explicit EventKitBridge(Platform::EventStore& store);

    Platform::EventStore& store() const { return *store_; }

    // Steps the floating panels aside and asks for full access; `done` gets whether it was
    // granted. An isolated run shows no prompt: it answers with the current status.
    void requestAccess(std::function<void(bool granted)> done);

    QList<CalendarKit::CalendarEvent> events(const QDateTime& from, const QDateTime& to) const;
    // The events of each window, in one read of the store.
    QList<QList<CalendarKit::CalendarEvent>>
    eventsInWindows(const QList<Platform::EventStoreWindow>& windows) const;
    QList<CalendarKit::CalendarEvent> upcomingEvents(double lookahead) const;
    QList<CalendarKit::CalendarSource> calendarSources() const;

    std::optional<WriteError> createEvent(const NewCalendarEvent& event);
    std::optional<WriteError> createEvent(const CalendarKit::ParsedQuickAdd& parsed,
                                          const std::optional<QString>& calendarID,
                                          std::optional<int> alertMinutesBefore);
    std::optional<CalendarEventDetails> details(const CalendarKit::CalendarEvent& event) const;
    std::optional<WriteError> update(const CalendarKit::CalendarEvent& event,
                                     const NewCalendarEvent& values, bool futureEvents,
                                     bool alertChanged);
    std::optional<WriteError> remove(const CalendarKit::CalendarEvent& event, bool wholeSeries);
    // The file that holds the event, where the store keeps one per event.
    std::optional<QString> filePath(const CalendarKit::CalendarEvent& event) const;

    // The self-check runner's throw-away calendar on this computer.
    std::optional<QString> makeTemporaryLocalCalendar(const QString& name);
    std::optional<WriteError> makeTemporaryRepeatingEvent(const QString& calendarID,
                                                          const QString& title,
                                                          const QDateTime& start,
                                                          const QDateTime& end);
    std::optional<WriteError> removeTemporaryLocalCalendar(const QString& id, const QString& name);

    // Minutes before the start of an alarm `offset` seconds from it: rounded, never negative.
    static int minutesBefore(double offset);

private:
    std::optional<Platform::EventStoreEvent>
    occurrence(const CalendarKit::CalendarEvent& event) const;

    Platform::EventStore* store_;
    // Only calendars this run made may be removed again.
    QSet<QString> temporaryCalendars_;
};
