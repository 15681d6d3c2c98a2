#pragma once

#include "CalendarKit/CalendarEvent.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace CalendarKit {

// The short time text of an event, shown beside it in compact rows.
namespace CalendarIconText {

// "All day" for an all-day event; otherwise the start in the locale's short time ("9:00 AM" in
// US English) in the given zone.
QString timeText(const CalendarEvent& event, const QTimeZone& timeZone, const QLocale& locale);

// The same in the system's time zone and the current locale.
QString timeText(const CalendarEvent& event);

} // namespace CalendarIconText
} // namespace CalendarKit
