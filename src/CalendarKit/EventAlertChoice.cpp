#include "CalendarKit/EventAlertChoice.h"

namespace CalendarKit {

const QList<EventAlertChoice>& eventAlertChoices()
{
    static const QList<EventAlertChoice> choices{
        {QStringLiteral("None"), std::nullopt},    {QStringLiteral("At time of event"), 0},
        {QStringLiteral("5 minutes before"), 5},   {QStringLiteral("10 minutes before"), 10},
        {QStringLiteral("15 minutes before"), 15}, {QStringLiteral("30 minutes before"), 30},
        {QStringLiteral("1 hour before"), 60},     {QStringLiteral("2 hours before"), 120},
        {QStringLiteral("1 day before"), 1440},    {QStringLiteral("2 days before"), 2880},
    };
    return choices;
}

} // namespace CalendarKit
