// The upcoming window: its read with what lies just past it, its landing in one change of the
// model, and the index of its events by start through which a day of it is found.
#include "Calendar/CalendarModel.h"

#include "Calendar/ReadNoticeMessage.h"
#include "CalendarKit/DayBounds.h"
#include "CalendarKit/UpcomingGrouping.h"
#include "Platform/EventStore.h"

#include <algorithm>
#include <utility>

using CalendarKit::CalendarEvent;

CalendarModel::Refresh CalendarModel::readRefresh(const QDateTime& start,
                                                  const QList<CalendarEvent>& previous) const
{
    const QDateTime end = start.addSecs(qint64(lookaheadDays) * 86400);
    // The window and the time just past it in one read: each file is looked at once for both.
    const QList<Platform::EventStoreWindow> windows{{start, end},
                                                    {end, end.addMSecs(beyondWindowMilliseconds)}};
    auto events = bridge_.eventsInWindows(windows);
    events.resize(2);
    UpcomingIndex index = indexedByStart(events[0]);
    const bool unchanged = events[0] == previous;
    return Refresh{start,
                   previous,
                   unchanged,
                   std::move(events[0]),
                   std::move(events[1]),
                   std::move(index),
                   bridge_.calendarSources(),
                   bridge_.store().readNotices()};
}

void CalendarModel::landRefresh(const Refresh& read)
{
    windowStart_ = read.start;
    const QDateTime end = read.start.addSecs(qint64(lookaheadDays) * 86400);
    QDateTime firstBeyond = end.addMSecs(beyondWindowMilliseconds);
    // What overlaps the window's end is in the window already; only a later start enters it.
    for (const CalendarEvent& event : read.beyond) {
        if (event.start.isValid() && event.start >= end && event.start < firstBeyond)
            firstBeyond = event.start;
    }
    nextEntry_ = firstBeyond.addSecs(-qint64(lookaheadDays) * 86400);
    readNotices_.clear();
    for (const Platform::EventStoreReadNotice& notice : read.notices)
        readNotices_ << readNoticeMessage(notice);
    // The index goes with the events it was made of, in the same change. Any change to the
    // events since the read began (which the read's copy shares) parts them from that copy.
    upcomingIndex_ = read.index;
    if (!read.unchanged || allEvents_.constData() != read.previous.constData()) {
        allEvents_ = read.events;
        emit changed();
    }
    setSources(read.sources);
    if (polling_)
        armPoll();
    invalidate();
    // A refresh that found no calendar at all (a folder briefly away) keeps the choice.
    if (quickAddCalendarID_ && !sources_.isEmpty()) {
        const auto writable = writableCalendarSources();
        const bool known = std::any_of(writable.begin(), writable.end(),
                                       [&](const auto& s) { return s.id == *quickAddCalendarID_; });
        if (!known)
            setQuickAddCalendarID(std::nullopt);
    }
}

CalendarModel::UpcomingIndex CalendarModel::indexedByStart(const QList<CalendarEvent>& events)
{
    UpcomingIndex index;
    QList<std::pair<qint64, qsizetype>> starts;
    starts.reserve(events.size());
    for (qsizetype i = 0; i < events.size(); ++i) {
        const CalendarEvent& e = events[i];
        // An event without a valid start belongs to no day.
        if (!e.start.isValid())
            continue;
        const qint64 start = e.start.toMSecsSinceEpoch();
        starts.emplace_back(start, i);
        if (e.end.isValid())
            index.longestMs = std::max(index.longestMs, e.end.toMSecsSinceEpoch() - start);
    }
    std::sort(starts.begin(), starts.end());
    index.startMs.reserve(starts.size());
    index.endMs.reserve(starts.size());
    index.order.reserve(starts.size());
    for (const auto& [start, i] : std::as_const(starts)) {
        const QDateTime& end = events[i].end;
        index.startMs << start;
        index.endMs << (end.isValid() ? end.toMSecsSinceEpoch() : start);
        index.order << i;
    }
    return index;
}

QList<CalendarEvent> CalendarModel::upcomingOnDay(const QDateTime& date,
                                                  const QTimeZone& zone) const
{
    if (usesTestEvents_ || !upcomingIndex_ || !date.isValid() || !zone.isValid())
        return CalendarKit::UpcomingGrouping::events(date, events(), zone);
    const QDate day = date.toTimeZone(zone).date();
    const QDateTime dayStart = CalendarKit::firstInstantOfDay(day, zone);
    const QDateTime dayEnd = CalendarKit::firstInstantOfDay(day.addDays(1), zone);
    if (!dayStart.isValid() || !dayEnd.isValid())
        return CalendarKit::UpcomingGrouping::events(date, events(), zone);
    // A day's event starts before the day's end and no longer before its start than the
    // longest event lasts; a day on each side takes in an all-day event told by its dates, and
    // one without a valid end, however their instants fall in the zone. The index's order is
    // the list's: by start, equal starts in the store's order.
    constexpr qint64 dayMs = 24 * 3600 * 1000;
    const UpcomingIndex& index = *upcomingIndex_;
    const qint64 from = dayStart.toMSecsSinceEpoch() - dayMs - index.longestMs;
    const qint64 to = dayEnd.toMSecsSinceEpoch() + dayMs;
    const auto begin = index.startMs.begin();
    const qsizetype first = std::lower_bound(begin, index.startMs.end(), from) - begin;
    const qsizetype last = std::lower_bound(begin + first, index.startMs.end(), to) - begin;
    const CalendarKit::DayTouch touches(day, zone);
    const qint64 dayStartMs = dayStart.toMSecsSinceEpoch();
    const qint64 dayEndMs = dayEnd.toMSecsSinceEpoch();
    QList<qsizetype> picked;
    picked.reserve(last - first);
    for (qsizetype k = first; k < last; ++k) {
        const CalendarEvent& e = allEvents_[index.order[k]];
        // A timed event as `touches` tells it, from the instants the index holds: a day's
        // thousands are not converted again one by one. An all-day one goes by its dates.
        const qint64 start = index.startMs[k];
        const qint64 end = index.endMs[k];
        const bool onDay = e.isAllDay    ? touches(e)
                           : end > start ? start < dayEndMs && end > dayStartMs
                                         : start >= dayStartMs && start < dayEndMs;
        if (onDay && (!enabledIDs_ || enabledIDs_->contains(e.calendarID)))
            picked << index.order[k];
    }
    QList<CalendarEvent> list;
    list.reserve(picked.size());
    for (const qsizetype i : std::as_const(picked))
        list << allEvents_[i];
    return list;
}
