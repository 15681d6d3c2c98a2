#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace CalendarKit {

// One choice of the alert before an event, as the event editor and the Calendar settings pane
// offer them: a label and the minutes before the start (none: no alert).
struct EventAlertChoice {
    QString label;
    std::optional<int> minutesBefore;

    friend bool operator==(const EventAlertChoice&, const EventAlertChoice&) = default;
};

// "None", "At time of event", 5, 10, 15, 30 minutes, 1 and 2 hours, 1 and 2 days before.
const QList<EventAlertChoice>& eventAlertChoices();

} // namespace CalendarKit
