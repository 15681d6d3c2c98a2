#pragma once

// Waiting for the calendar model's reads of a calendar folder, which run off the main thread
// and land through the event loop.

#include "Calendar/CalendarModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>

// The events' titles, in their order.
inline QStringList eventTitles(const QList<CalendarKit::CalendarEvent>& events)
{
    QStringList list;
    for (const auto& e : events)
        list << e.title;
    return list;
}

// Runs the event loop until every read under way has landed.
inline void waitForCalendarReads(CalendarModel& model)
{
    while (model.isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// What `read` gives once the reads it asks for (a month not yet read, say) have landed.
template <typename Read> auto afterCalendarReads(CalendarModel& model, Read read)
{
    waitForCalendarReads(model);
    read();
    waitForCalendarReads(model);
    return read();
}
