// The calendar model's edits that wait for room: kept when the store could not write them for
// want of room, written in their order once a write succeeds.
#include "Calendar/CalendarModel.h"

#include "Calendar/EventWriteMessage.h"
#include "Platform/EventStore.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"

bool CalendarModel::keepForLater(const EventKitBridge::WriteError& error, Write write)
{
    if (!error.isStorageFull())
        return false;
    waiting_ << std::move(write);
    if (waiting_.size() == 1)
        Platform::log().error(EventKitBridge::logCategory,
                              QStringLiteral("A calendar change could not be written (the disk is "
                                             "full); it is kept and written again later"));
    retry_.failed();
    emit changed();
    return true;
}

bool CalendarModel::writeWaitingChanges()
{
    if (waiting_.isEmpty())
        return true;
    const qsizetype before = waiting_.size();
    while (!waiting_.isEmpty()) {
        const auto error = waiting_.first()();
        // Written, or past writing (the event went meanwhile): either way no longer waiting.
        // Any other failure keeps it, and the ones after it, for the next try, in order.
        if (error && error->kind != EventKitBridge::WriteError::Kind::gone)
            break;
        if (error)
            Platform::log().error(EventKitBridge::logCategory,
                                  QStringLiteral("A calendar change kept for later could not be "
                                                 "written: %1")
                                      .arg(eventWriteMessage(*error)));
        waiting_.removeFirst();
    }
    if (waiting_.isEmpty()) {
        retry_.landed();
        Platform::log().info(EventKitBridge::logCategory,
                             QStringLiteral("The calendar changes kept for later are written"));
    }
    if (waiting_.size() != before) {
        emit changed();
        refresh();
    }
    return waiting_.isEmpty();
}

std::optional<QString> CalendarModel::waitingNotice() const
{
    if (waiting_.isEmpty())
        return std::nullopt;
    if (waiting_.size() == 1)
        return QStringLiteral("A calendar change waits to be written: the disk is full. It is "
                              "written as soon as there is room.");
    return QStringLiteral("%1 calendar changes wait to be written: the disk is full. They are "
                          "written as soon as there is room.")
        .arg(waiting_.size());
}
