#pragma once

#include "WeatherCalendar/EventDraft.h"
#include "WeatherCalendar/EventEditorView.h"

#include "Platform/Geometry.h"

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>

#include <memory>

class CalendarModel;

#include "Floating/Panels/FloatingPanel.h"

// The one controller of the floating event editor: a small panel one window level above the
// weather-and-calendar panel that shows the event form for one draft while the user's app stays
// active. It opens new events at a day and hour, presents drafts of existing events, saves and
// deletes through the calendar model (its failure text stays in the form, the draft intact),
// and closes, giving the keyboard back to the weather-and-calendar panel. Main thread only.
class EventEditor final {
public:
    static EventEditor& shared();

    bool isOpen() const;
    EventDraft* draft() const { return draft_.get(); }
    FloatingPanel* panel() const { return panel_; }
    EventEditorView* view() const { return view_; }

    // A new event on `day` (the given hour, else the next full hour today or 09:00 on another
    // day), one hour long, in the zone of the panel.
    void open(const QDateTime& day, const std::optional<QDateTime>& hour, const QTimeZone& zone,
              CalendarModel& model);
    void present(std::unique_ptr<EventDraft> draft, CalendarModel& model);
    void save(CalendarModel& model);
    void remove(CalendarModel& model, bool wholeSeries);
    void close();
    // Closes and drops the panel (tests install a new platform between cases).
    void resetForTesting();

    // The frame the editor takes for a form of size `size` (y-up screen space): centred on
    // `anchor`, kept 8 pt inside `bounds`.
    static Platform::ScreenRect placement(const Platform::ScreenRect& anchor,
                                          const Platform::ScreenRect& bounds, QSizeF size);

private:
    EventEditor() = default;
    void place();

    std::unique_ptr<EventDraft> draft_;
    QPointer<FloatingPanel> panel_;
    QPointer<EventEditorView> view_;
};
