#include "CalendarKit/CalendarIconText.h"

namespace CalendarKit {

QString CalendarIconText::timeText(const CalendarEvent& event, const QTimeZone& timeZone,
                                   const QLocale& locale)
{
    if (event.isAllDay)
        return QStringLiteral("All day");
    return locale.toString(event.start.toTimeZone(timeZone).time(), QLocale::ShortFormat);
}

QString CalendarIconText::timeText(const CalendarEvent& event)
{
    return timeText(event, QTimeZone::systemTimeZone(), QLocale());
}

} // namespace CalendarKit
