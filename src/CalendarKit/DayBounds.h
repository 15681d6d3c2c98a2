#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include "CalendarKit/CalendarEvent.h"

namespace CalendarKit {

// The first instant at which the clocks of `timeZone` read `day`: where they go back over
// midnight (America/Havana in November) that is the first of the two midnights, where Qt's
// start of the day is the second. Invalid when the day cannot be formed in the zone.
QDateTime firstInstantOfDay(const QDate& day, const QTimeZone& timeZone);

// True when the event belongs to `day` of `timeZone`: an all-day event on every date from its
// start's to the one before its end's (the end date is exclusive; one of no length still has
// its start's), a timed one when it overlaps the day, so one running over midnight belongs to
// both days and one ending exactly at midnight not to the next. A timed event of no length
// belongs to the day of its start.
bool touchesDay(const CalendarEvent& event, const QDate& day, const QTimeZone& timeZone);

// `touchesDay` for many events of one day: the day's bounds are worked out once, where each
// look at them takes a dozen conversions between zones, and a day of a crowded calendar is
// picked out of twenty thousand events.
class DayTouch {
public:
    DayTouch(const QDate& day, const QTimeZone& timeZone);
    bool operator()(const CalendarEvent& event) const;

private:
    QDate day_;
    QTimeZone zone_;
    QDateTime start_;
    QDateTime end_;
};

} // namespace CalendarKit
