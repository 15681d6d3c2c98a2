// When the calendar model reads its store again by itself: at the window's own changes (an
// event's start or end, the next event coming into it) and, where the store cannot hear every
// change, after a minute at most.
#include "Calendar/CalendarModel.h"

#include "Platform/Clock.h"
#include "Platform/EventStore.h"
#include "Platform/Platform.h"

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
    QList<QDateTime> boundaries{nextEntry_};
    for (const CalendarEvent& event : allEvents_)
        boundaries << event.start << event.end;
    for (const QDateTime& boundary : std::as_const(boundaries)) {
        if (!boundary.isValid())
            continue;
        const qint64 until = now.msecsTo(boundary);
        if (until >= 0 && until + boundaryMarginMilliseconds < wait)
            wait = until + boundaryMarginMilliseconds;
    }
    refreshTimer_.start(int(wait));
}

std::optional<int> CalendarModel::nextPollMillisecondsForTesting() const
{
    if (!polling_)
        return std::nullopt;
    return refreshTimer_.remainingTime();
}
