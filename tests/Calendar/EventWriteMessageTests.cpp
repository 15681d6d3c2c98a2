#include "Calendar/EventWriteMessage.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>

using Kind = Platform::EventStoreWriteError::Kind;

// Every kind the store hands up has its own sentence, and a system refusal names the system's
// reason: a kind folded into another, or an error number dropped on the way, shows here.
TEST(EventWriteMessage, EachKindOfRefusalIsToldInItsOwnWords)
{
    struct Case {
        Platform::EventStoreWriteError error;
        const char* shown;
    };
    const Case cases[] = {
        {{Kind::gone}, "The event no longer exists."},
        {{Kind::unreadable}, "The event's file can no longer be read."},
        {{Kind::sharedFile},
         "This event shares its file with other events, so Tolvane leaves it as it is."},
        {{Kind::linkToNothing},
         "The event's file is a link to nothing, so Tolvane leaves it as it is."},
        {{Kind::notRegular},
         "The event's file is not a regular file, so Tolvane leaves it as it is."},
        {{Kind::readOnly}, "The event's file is read-only, so Tolvane leaves it as it is."},
        {{Kind::ownerNotKept},
         "Tolvane can't give the new event file the owner of the old one, "
         "so it leaves the event as it is."},
        {{Kind::systemRefused, ENOSPC}, "Couldn't save the event: No space left on device."},
        {{Kind::systemRefused, EACCES}, "Couldn't save the event: Permission denied."},
        // A refusal that came without a number still says something true.
        {{Kind::systemRefused, 0}, "Couldn't save the event: Input/output error."},
        {{Kind::folderNotMade, EACCES}, "Couldn't make the calendar folder."},
        {{Kind::noCalendarFolder}, "No calendar folder is set up."},
        {{Kind::nameTaken}, "The other calendar already has an event of that name."},
        {{Kind::copiedNotRemoved}, "The event was copied but could not be removed here."},
        {{Kind::notRemoved}, "Couldn't remove the event's file."},
        {{Kind::noSuchCalendar}, "There is no such calendar."},
        {{Kind::calendarNotRemoved}, "Couldn't remove the calendar's folder."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(eventWriteMessage(c.error), QString::fromUtf8(c.shown));
    }
}
