#include "CalendarKit/UpcomingGrouping.h"

#include "CalendarKit/DayBounds.h"

#include <algorithm>

namespace CalendarKit {

namespace {

struct SectionEntry {
    UpcomingSection section;
    const char* raw;
    const char* title;
};

constexpr std::array<SectionEntry, 4> sectionEntries{{
    {UpcomingSection::today, "today", "Today"},
    {UpcomingSection::tomorrow, "tomorrow", "Tomorrow"},
    {UpcomingSection::thisWeek, "thisWeek", "This Week"},
    {UpcomingSection::later, "later", "Later"},
}};

const SectionEntry& sectionEntry(UpcomingSection section)
{
    return sectionEntries.at(static_cast<std::size_t>(section));
}

void sortByStart(QList<CalendarEvent>& events)
{
    std::stable_sort(
        events.begin(), events.end(),
        [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
}

} // namespace

const std::array<UpcomingSection, 4>& UpcomingSections::all()
{
    static const std::array<UpcomingSection, 4> sections{
        UpcomingSection::today, UpcomingSection::tomorrow, UpcomingSection::thisWeek,
        UpcomingSection::later};
    return sections;
}

QString UpcomingSections::rawValue(UpcomingSection section)
{
    return QString::fromLatin1(sectionEntry(section).raw);
}

QString UpcomingSections::title(UpcomingSection section)
{
    return QString::fromLatin1(sectionEntry(section).title);
}

std::optional<UpcomingSection> UpcomingSections::fromRawValue(const QString& raw)
{
    for (const SectionEntry& entry : sectionEntries) {
        if (raw == QLatin1String(entry.raw))
            return entry.section;
    }
    return std::nullopt;
}

QList<UpcomingGroup> UpcomingGrouping::group(const QList<CalendarEvent>& events,
                                             const QDateTime& referenceDate,
                                             const QTimeZone& timeZone)
{
    const QDate today = referenceDate.toTimeZone(timeZone).date();
    // Day boundaries from the start of today; one that cannot be formed takes the one before.
    std::array<QDateTime, 4> bounds;
    const int offsets[4] = {0, 1, 2, 7};
    for (std::size_t i = 0; i < bounds.size(); ++i) {
        bounds[i] = firstInstantOfDay(today.addDays(offsets[i]), timeZone);
        if (!bounds[i].isValid() && i > 0)
            bounds[i] = bounds[i - 1];
    }
    std::array<QList<CalendarEvent>, 4> sections;
    for (const CalendarEvent& event : events) {
        std::size_t index = 3;
        if (event.start < bounds[1])
            index = 0;
        else if (event.start < bounds[2])
            index = 1;
        else if (event.start < bounds[3])
            index = 2;
        sections[index].append(event);
    }
    QList<UpcomingGroup> groups;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].isEmpty())
            continue;
        sortByStart(sections[i]);
        groups.append({UpcomingSections::all()[i], sections[i]});
    }
    return groups;
}

std::optional<CalendarEvent> UpcomingGrouping::next(const QList<CalendarEvent>& events,
                                                    const QDateTime& date)
{
    const CalendarEvent* best = nullptr;
    for (const CalendarEvent& event : events) {
        if (!(event.end > date))
            continue;
        if (!best || event.start < best->start)
            best = &event;
    }
    if (!best)
        return std::nullopt;
    return *best;
}

QList<CalendarEvent> UpcomingGrouping::events(const QDateTime& date,
                                              const QList<CalendarEvent>& events,
                                              const QTimeZone& timeZone)
{
    const DayTouch touches(date.toTimeZone(timeZone).date(), timeZone);
    QList<CalendarEvent> result;
    for (const CalendarEvent& event : events) {
        if (touches(event))
            result.append(event);
    }
    sortByStart(result);
    return result;
}

QList<CalendarEvent> UpcomingGrouping::filter(const QList<CalendarEvent>& events,
                                              const QSet<QString>& enabledCalendarIDs)
{
    QList<CalendarEvent> result;
    for (const CalendarEvent& event : events) {
        if (enabledCalendarIDs.contains(event.calendarID))
            result.append(event);
    }
    return result;
}

} // namespace CalendarKit
