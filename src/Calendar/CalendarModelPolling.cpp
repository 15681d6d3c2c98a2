// When the calendar model reads its store again by itself: at the window's own changes (an
// event's start or end, the next event coming into it) and, where the store cannot hear every
// change, after a minute at most.
#include "Calendar/CalendarModel.h"

#include "Platform/Clock.h"
#include "Platform/EventStore.h"
#include "Platform/Platform.h"

#include <algorithm>

using CalendarKit::CalendarEvent;

void CalendarModel::startPolling()
{
    polling_ = true;
    armPoll();
}

void CalendarModel::armPoll()
{
    const QDateTime now = Platform::clock().now();
    // Before the first read lands, the far end of the window is not known yet: that read arms
    // the timer again.
    qint64 wait = bridge_.store().seesEveryChange() ? qint64(beyondWindowMilliseconds)
                                                    : qint64(longestPollMilliseconds);
    const auto consider = [&wait](qint64 until) {
        if (until >= 0 && until + boundaryMarginMilliseconds < wait)
            wait = until + boundaryMarginMilliseconds;
    };
    if (nextEntry_.isValid())
        consider(now.msecsTo(nextEntry_));
    if (upcomingIndex_ && !usesTestEvents_) {
        // From the instants the index holds: twenty thousand events are not converted again.
        const qint64 nowMs = now.toMSecsSinceEpoch();
        const QList<qint64>& starts = upcomingIndex_->startMs;
        const auto next = std::lower_bound(starts.begin(), starts.end(), nowMs);
        if (next != starts.end())
            consider(*next - nowMs);
        for (const qint64 end : upcomingIndex_->endMs)
            consider(end - nowMs);
    } else {
        for (const CalendarEvent& event : allEvents_) {
            for (const QDateTime& boundary : {event.start, event.end}) {
                if (boundary.isValid())
                    consider(now.msecsTo(boundary));
            }
        }
    }
    refreshTimer_.start(int(wait));
}

std::optional<int> CalendarModel::nextPollMillisecondsForTesting() const
{
    if (!polling_)
        return std::nullopt;
    return refreshTimer_.remainingTime();
}
