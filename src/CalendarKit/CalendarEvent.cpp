#include "CalendarKit/CalendarEvent.h"

namespace CalendarKit {

namespace {

template <typename T>
size_t combineOptional(QtPrivate::QHashCombine& combine, size_t seed, const std::optional<T>& value)
{
    seed = combine(seed, value.has_value());
    if (value)
        seed = combine(seed, *value);
    return seed;
}

} // namespace

size_t qHash(const CalendarEvent& event, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, event.id);
    seed = combine(seed, event.title);
    seed = combine(seed, event.start);
    seed = combine(seed, event.end);
    seed = combine(seed, event.isAllDay);
    seed = combine(seed, event.calendarID);
    seed = combineOptional(combine, seed, event.calendarColorHex);
    seed = combineOptional(combine, seed, event.calendarTitle);
    seed = combineOptional(combine, seed, event.location);
    seed = combineOptional(combine, seed, event.notes);
    seed = combineOptional(combine, seed, event.url);
    seed = combine(seed, event.isRecurring);
    seed = combineOptional(combine, seed, event.recurrenceSummary);
    return seed;
}

} // namespace CalendarKit
