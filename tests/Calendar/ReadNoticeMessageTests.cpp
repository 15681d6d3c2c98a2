#include "Calendar/ReadNoticeMessage.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {
using Notice = Platform::EventStoreReadNotice;
using NoticeKind = Notice::Kind;
} // namespace

// Every kind the store hands up has its own sentence, with the file, the count and the bound it
// names: a kind folded into another, a count or a bound dropped on the way, shows here.
TEST(ReadNoticeMessage, EachKindIsToldInItsOwnWords)
{
    // The events' bound is written as the user's numbers are.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    struct Case {
        Notice notice;
        const char* shown;
    };
    const Case cases[] = {
        {{NoticeKind::tooSlow, "work.ics"}, "work.ics was skipped: it takes too long to read."},
        {{NoticeKind::tooLarge, "export.ics", 1, 16},
         "export.ics was skipped: it is larger than 16 MB."},
        {{NoticeKind::tooManyZones, "zones.ics"},
         "zones.ics was skipped: it defines more time zones than any calendar needs."},
        {{NoticeKind::costlyZones, "hostile.ics", 1, 0, {{"Hostile/Second", true}}},
         "hostile.ics: its time zone Hostile/Second (read in UTC) changes more often than any "
         "real zone."},
        {{NoticeKind::costlyZones, "two.ics", 1, 0, {{"Europe/Berlin", false}, {"Odd/Z1", true}}},
         "two.ics: its time zone Europe/Berlin (read in the system's zone), Odd/Z1 (read in UTC) "
         "changes more often than any real zone."},
        {{NoticeKind::misnamedFiles, "Work", 1},
         "Work: a file whose name is not UTF-8 can't be read."},
        {{NoticeKind::misnamedFiles, "Work", 3},
         "Work: 3 files whose names are not UTF-8 can't be read."},
        {{NoticeKind::misnamedFolder, "/home/u/Calendars"},
         "/home/u/Calendars holds a calendar folder whose name is not UTF-8; it can't be read."},
        {{NoticeKind::pastTotalBytes, "c.ics", 1, 32},
         "c.ics was skipped: the calendars together are larger than 32 MB."},
        {{NoticeKind::pastTotalBytes, "c.ics", 2, 32},
         "c.ics and one more file were skipped: the calendars together are larger than 32 MB."},
        {{NoticeKind::pastTotalBytes, "c.ics", 5, 32},
         "c.ics and 4 more files were skipped: the calendars together are larger than 32 MB."},
        {{NoticeKind::pastTotalEvents, "often19.ics", 1, 20000},
         "often19.ics was skipped: the calendars together hold more than 20,000 events in this "
         "time."},
        {{NoticeKind::pastTotalEvents, "often19.ics", 3, 20000},
         "often19.ics and 2 more files were skipped: the calendars together hold more than "
         "20,000 events in this time."},
        {{NoticeKind::notReadInTime, {}, 7},
         "7 calendar file(s) not read this time: reading all the calendars took too long."},
        // A name is data: what looks like the sentence's own placeholders stays as it is.
        {{NoticeKind::pastTotalBytes, "%2 %3.ics", 4, 32},
         "%2 %3.ics and 3 more files were skipped: the calendars together are larger than 32 MB."},
        {{NoticeKind::misnamedFiles, "%2 home", 2},
         "%2 home: 2 files whose names are not UTF-8 can't be read."},
        {{NoticeKind::tooLarge, "%1%2.ics", 1, 16},
         "%1%2.ics was skipped: it is larger than 16 MB."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(readNoticeMessage(c.notice), QString::fromUtf8(c.shown));
    }
    QLocale::setDefault(QLocale::c());
}
