#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace CalendarKit {

// The first instant at which the clocks of `timeZone` read `day`: where they go back over
// midnight (America/Havana in November) that is the first of the two midnights, where Qt's
// start of the day is the second. Invalid when the day cannot be formed in the zone.
QDateTime firstInstantOfDay(const QDate& day, const QTimeZone& timeZone);

} // namespace CalendarKit
