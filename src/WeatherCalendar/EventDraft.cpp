#include "WeatherCalendar/EventDraft.h"

#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"

EventDraft::EventDraft(const QDateTime& start, const QDateTime& end, const QTimeZone& timeZone,
                       const std::optional<QString>& calendarID, std::optional<int> alert)
    : start_(start), end_(end), calendarID_(calendarID), alert_(alert), timeZone_(timeZone)
{}

EventDraft::EventDraft(const CalendarKit::CalendarEvent& event, const CalendarEventDetails& details,
                       const QTimeZone& timeZone)
    : title_(event.title), isAllDay_(event.isAllDay), start_(event.start), end_(event.end),
      calendarID_(event.calendarID), location_(details.location.value_or(QString())),
      notes_(details.notes.value_or(QString())), alert_(details.alertMinutesBefore),
      timeZone_(timeZone), editing_(Editing{event, details.isRecurring, !details.calendarWritable,
                                            details.alertMinutesBefore})
{
    if (event.isAllDay) {
        // The stored dates are the computer's own calendar days; the draft shows the same days
        // in its zone, the last one inclusive.
        const QTimeZone mine = WeatherCalendarState::userZone();
        const QDate first = PanelCalendar::dateIn(event.start, mine);
        const QDateTime shown = PanelCalendar::dayStart(first, timeZone);
        start_ = shown.isValid() ? shown : event.start;
        QDateTime lastInstant = PanelCalendar::addDays(event.end, -1, mine);
        if (!lastInstant.isValid())
            lastInstant = event.end;
        if (event.start > lastInstant)
            lastInstant = event.start;
        const QDateTime shownEnd =
            PanelCalendar::dayStart(PanelCalendar::dateIn(lastInstant, mine), timeZone);
        end_ = shownEnd.isValid() ? shownEnd : start_;
    }
}

void EventDraft::setTitle(const QString& title)
{
    assign(title_, title);
}
void EventDraft::setAllDay(bool allDay)
{
    assign(isAllDay_, allDay);
}
void EventDraft::setStart(const QDateTime& start)
{
    const qint64 moved = start_.msecsTo(start);
    assign(start_, start);
    setEnd(end_.addMSecs(moved));
}
void EventDraft::setEnd(const QDateTime& end)
{
    assign(end_, end);
}
void EventDraft::setCalendarID(const std::optional<QString>& id)
{
    assign(calendarID_, id);
}
void EventDraft::setLocation(const QString& location)
{
    assign(location_, location);
}
void EventDraft::setNotes(const QString& notes)
{
    assign(notes_, notes);
}
void EventDraft::setAlert(std::optional<int> minutes)
{
    assign(alert_, minutes);
}
void EventDraft::setError(const std::optional<QString>& error)
{
    assign(error_, error);
}
void EventDraft::setFutureEvents(bool future)
{
    assign(futureEvents_, future);
}
void EventDraft::setConfirmingDelete(bool confirming)
{
    assign(confirmingDelete_, confirming);
}

QString EventDraft::trimmed(const QString& text)
{
    auto blank = [](QChar c) {
        return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text.at(from)))
        ++from;
    while (to > from && blank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

bool EventDraft::canSave() const
{
    if (isReadOnly())
        return false;
    if (trimmed(title_).isEmpty())
        return false;
    if (!isAllDay_)
        return end_ > start_;
    return end_ >= start_;
}

bool EventDraft::canDelete() const
{
    return editing_ && !editing_->readOnly;
}

bool EventDraft::alertChanged() const
{
    if (!editing_)
        return true;
    return alert_ != editing_->originalAlert;
}

NewCalendarEvent EventDraft::event() const
{
    NewCalendarEvent result{.title = trimmed(title_),
                            .start = start_,
                            .end = end_,
                            .isAllDay = isAllDay_,
                            .calendarID = calendarID_,
                            .location = location_,
                            .notes = notes_,
                            .alertMinutesBefore = alert_};
    if (isAllDay_) {
        const QTimeZone mine = WeatherCalendarState::userZone();
        const QDateTime first =
            PanelCalendar::dayStart(PanelCalendar::dateIn(start_, timeZone_), mine);
        result.start = first.isValid() ? first : start_;
        const QDate lastDay = PanelCalendar::dateIn(std::max(end_, start_), timeZone_);
        QDateTime last = PanelCalendar::dayStart(lastDay, mine);
        if (!last.isValid())
            last = result.start;
        const QDateTime after =
            PanelCalendar::dayStart(PanelCalendar::dateIn(last, mine).addDays(1), mine);
        result.end = after.isValid() ? after : last;
    }
    return result;
}
