#include "CalendarKit/CalendarIconText.h"

#include "ChronoKit/HourCycle.h"

namespace CalendarKit {

QString CalendarIconText::timeText(const CalendarEvent& event, const QTimeZone& timeZone,
                                   const QLocale& locale)
{
    if (event.isAllDay)
        return QStringLiteral("All day");
    return ChronoKit::hourMinuteText(event.start, timeZone, std::nullopt, locale);
}

QString CalendarIconText::timeText(const CalendarEvent& event)
{
    return timeText(event, QTimeZone::systemTimeZone(), QLocale());
}

} // namespace CalendarKit
