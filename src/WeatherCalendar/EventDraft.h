#pragma once

#include "Calendar/EventKitBridge.h"
#include "CalendarKit/CalendarEvent.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>

#include <optional>

// The working copy of one event while the event editor is open: every value the form edits,
// the event being edited (if any) and the zone the form shows times in; it decides whether the
// draft may be saved or deleted and builds the record the calendar model stores. An all-day
// draft holds the midnights of its first and last day in `timeZone()` (a one-day event has
// end == start); the stored record holds the computer's own midnights with an exclusive end.
// Owned by the event editor from opening to closing. Main thread only.
class EventDraft final : public QObject {
    Q_OBJECT
public:
    struct Editing {
        CalendarKit::CalendarEvent event; // as listed when the editor opened
        bool isRecurring = false;
        bool readOnly = false;
        std::optional<int> originalAlert;
    };

    // A new event.
    EventDraft(const QDateTime& start, const QDateTime& end, const QTimeZone& timeZone,
               const std::optional<QString>& calendarID, std::optional<int> alert);
    // An existing event.
    EventDraft(const CalendarKit::CalendarEvent& event, const CalendarEventDetails& details,
               const QTimeZone& timeZone);

    const QString& title() const { return title_; }
    bool isAllDay() const { return isAllDay_; }
    const QDateTime& start() const { return start_; }
    const QDateTime& end() const { return end_; }
    const std::optional<QString>& calendarID() const { return calendarID_; }
    const QString& location() const { return location_; }
    const QString& notes() const { return notes_; }
    const std::optional<int>& alert() const { return alert_; }
    const std::optional<QString>& error() const { return error_; }
    const QTimeZone& timeZone() const { return timeZone_; }
    const std::optional<Editing>& editing() const { return editing_; }
    bool futureEvents() const { return futureEvents_; }
    bool confirmingDelete() const { return confirmingDelete_; }

    void setTitle(const QString& title);
    void setAllDay(bool allDay);
    // Moves the end by as much as the start moves, so the event keeps its length.
    void setStart(const QDateTime& start);
    void setEnd(const QDateTime& end);
    void setCalendarID(const std::optional<QString>& id);
    void setLocation(const QString& location);
    void setNotes(const QString& notes);
    void setAlert(std::optional<int> minutes);
    void setError(const std::optional<QString>& error);
    void setFutureEvents(bool future);
    void setConfirmingDelete(bool confirming);

    bool canSave() const;
    bool canDelete() const;
    bool alertChanged() const;
    bool isReadOnly() const { return editing_ && editing_->readOnly; }
    bool isRecurring() const { return editing_ && editing_->isRecurring; }
    NewCalendarEvent event() const;

    // Spaces and tabs removed at both ends; line breaks stay.
    static QString trimmed(const QString& text);

signals:
    void changed();

private:
    template <class T> void assign(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
    }

    QString title_;
    bool isAllDay_ = false;
    QDateTime start_;
    QDateTime end_;
    std::optional<QString> calendarID_;
    QString location_;
    QString notes_;
    std::optional<int> alert_;
    std::optional<QString> error_;
    QTimeZone timeZone_;
    std::optional<Editing> editing_;
    bool futureEvents_ = false;
    bool confirmingDelete_ = false;
};
