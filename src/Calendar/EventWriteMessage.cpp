#include "Calendar/EventWriteMessage.h"

#include <cerrno>
#include <cstring>

QString eventWriteMessage(const Platform::EventStoreWriteError& error)
{
    using Kind = Platform::EventStoreWriteError::Kind;
    switch (error.kind) {
    case Kind::gone:
        return QStringLiteral("The event no longer exists.");
    case Kind::unreadable:
        return QStringLiteral("The event's file can no longer be read.");
    case Kind::sharedFile:
        return QStringLiteral(
            "This event shares its file with other events, so Tolvane leaves it as it is.");
    case Kind::linkToNothing:
        return QStringLiteral("The event's file is a link to nothing, so Tolvane leaves it as it "
                              "is.");
    case Kind::notRegular:
        return QStringLiteral("The event's file is not a regular file, so Tolvane leaves it as "
                              "it is.");
    case Kind::readOnly:
        return QStringLiteral("The event's file is read-only, so Tolvane leaves it as it is.");
    case Kind::ownerNotKept:
        return QStringLiteral("Tolvane can't give the new event file the owner of the old one, so "
                              "it leaves the event as it is.");
    case Kind::systemRefused:
        break;
    case Kind::folderNotMade:
        return QStringLiteral("Couldn't make the calendar folder.");
    case Kind::noCalendarFolder:
        return QStringLiteral("No calendar folder is set up.");
    case Kind::nameTaken:
        return QStringLiteral("The other calendar already has an event of that name.");
    case Kind::copiedNotRemoved:
        return QStringLiteral("The event was copied but could not be removed here.");
    case Kind::notRemoved:
        return QStringLiteral("Couldn't remove the event's file.");
    case Kind::noSuchCalendar:
        return QStringLiteral("There is no such calendar.");
    case Kind::calendarNotRemoved:
        return QStringLiteral("Couldn't remove the calendar's folder.");
    }
    return QStringLiteral("Couldn't save the event: %1.")
        .arg(QString::fromLocal8Bit(std::strerror(error.systemError ? error.systemError : EIO)));
}
