// What a read of every calendar folder may cost together, and what is said when a file or a
// zone is past it: the file is skipped with a notice of its kind for the user, and the events of
// the others still show.

#include "Platform/linux/vdir/VdirEventStore.h"

#include "Support/CalendarFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace budget {

using Platform::EventStoreEvent;
using Platform::linux_backend::VdirEventStore;
using Notice = Platform::EventStoreReadNotice;
using Kind = Notice::Kind;

const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2027, 12, day), QTime(hour, 0), berlin);
}

QByteArray single(const QByteArray& uid, const QByteArray& extra = {})
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + uid +
           "\r\nDTSTART:20271210T090000Z\r\nDURATION:PT1H\r\n" + extra + "END:VEVENT\r\n";
}

// A file of about `bytes`, its one event's notes filling it.
QByteArray padded(const QByteArray& uid, qint64 bytes)
{
    QByteArray notes = "DESCRIPTION:";
    while (notes.size() < bytes) {
        notes += QByteArray(70, 'x');
        notes += "\r\n ";
    }
    return CalendarFolder::calendarFile(single(uid, notes + "x\r\n"));
}

// The notices as lines, for a failure to show.
std::string told(const QList<Notice>& notices)
{
    std::string lines;
    for (const Notice& n : notices)
        lines += std::to_string(int(n.kind)) + ' ' + n.name.toStdString() + " count " +
                 std::to_string(n.count) + '\n';
    return lines;
}

struct Case {
    const char* name;
    std::function<void(CalendarFolder&)> write; // beside "good.ics", which always shows
    QStringList shown;                          // titles besides "good"
    std::optional<Notice> said;                 // among the notices
};

const Case cases[] = {
    {"a file over the size a file may have",
     [](CalendarFolder& f) {
         f.write(QStringLiteral("export.ics"),
                 padded("export", VdirEventStore::maximumFileSize + 1024));
     },
     {},
     Notice{Kind::tooLarge, "export.ics", 1, 16}},
    {"a file just under it is read in full",
     [](CalendarFolder& f) {
         f.write(QStringLiteral("export.ics"),
                 padded("export", VdirEventStore::maximumFileSize - 64 * 1024));
     },
     {QStringLiteral("export")},
     std::nullopt},
    {"files together over the size of the whole read",
     [](CalendarFolder& f) {
         for (const char* name : {"a", "b", "c"})
             f.write(QString::fromLatin1(name) + QStringLiteral(".ics"),
                     padded(name, VdirEventStore::maximumTotalBytes / 3 + 1024));
     },
     {QStringLiteral("a"), QStringLiteral("b")},
     Notice{Kind::pastTotalBytes, "c.ics", 1, 32}},
    {"ten thousand definitions of one zone",
     [](CalendarFolder& f) {
         QByteArray zones;
         for (int i = 0; i < 10000; ++i)
             zones += "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\n"
                      "DTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                      "END:STANDARD\r\nEND:VTIMEZONE\r\n";
         f.write(QStringLiteral("zones.ics"), CalendarFolder::calendarFile(zones + single("z")));
     },
     {},
     Notice{Kind::tooManyZones, "zones.ics"}},
    {"a zone of 5,000 yearly observances is read in UTC",
     [](CalendarFolder& f) {
         QByteArray zone = "BEGIN:VTIMEZONE\r\nTZID:Harbour Time\r\n";
         for (int year = 1000; year < 6000; ++year)
             zone += "BEGIN:STANDARD\r\nDTSTART:" + QByteArray::number(year) +
                     "0101T000000\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\n";
         zone += "END:VTIMEZONE\r\n";
         f.write(QStringLiteral("harbour.ics"),
                 CalendarFolder::calendarFile(
                     zone + "BEGIN:VEVENT\r\nUID:harbour\r\nSUMMARY:harbour\r\n"
                            "DTSTART;TZID=Harbour Time:20271210T090000\r\nDURATION:PT1H\r\n"
                            "END:VEVENT\r\n"));
     },
     {QStringLiteral("harbour")},
     Notice{Kind::costlyZones, "harbour.ics", 1, 0, {{"Harbour Time", true}}}},
    {"more occurrences together than a read lists",
     [](CalendarFolder& f) {
         // With "good", one more than the read lists: the last file is skipped.
         const int files = VdirEventStore::maximumTotalOccurrences / 1000;
         for (int i = 0; i < files; ++i)
             f.write(QStringLiteral("often%1.ics").arg(i, 2, 10, QLatin1Char('0')),
                     CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:often\r\nSUMMARY:often\r\n"
                                                  "DTSTART:20271210T000000Z\r\nDURATION:PT1M\r\n"
                                                  "RRULE:FREQ=MINUTELY\r\nEND:VEVENT\r\n"));
     },
     {QStringLiteral("often")},
     Notice{Kind::pastTotalEvents, "often19.ics", 1, VdirEventStore::maximumTotalOccurrences}},
};

} // namespace budget

TEST(VdirBudget, WhatIsPastTheBudgetIsSkippedAndSaidWhileTheRestShows)
{
    using namespace budget;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarFolder folder;
        folder.write(QStringLiteral("good.ics"), CalendarFolder::calendarFile(single("good")));
        c.write(folder);
        VdirEventStore store(berlin);
        store.setFolders({folder.root});
        QSet<QString> titles;
        for (const EventStoreEvent& e : store.events(at(10, 0), at(11, 0)))
            titles.insert(e.title);
        EXPECT_TRUE(titles.contains(QStringLiteral("good")));
        for (const QString& title : c.shown)
            EXPECT_TRUE(titles.contains(title)) << title.toStdString();
        const QList<Notice> notices = store.readNotices();
        if (c.said)
            EXPECT_TRUE(notices.contains(*c.said)) << told(notices);
        else
            EXPECT_TRUE(notices.isEmpty()) << told(notices);
    }
}

// Names that are not UTF-8 can't be opened; they are said, for files and for folders.
TEST(VdirBudget, NamesThatAreNotUtf8AreSaid)
{
    using namespace budget;
    CalendarFolder folder;
    folder.write(QStringLiteral("good.ics"), CalendarFolder::calendarFile(single("good")));
    const QByteArray work = QFile::encodeName(folder.work);
    for (const QByteArray& path :
         {work + "/caf\xe9.ics", QFile::encodeName(folder.root) + "/caf\xe9" + "/x.ics"}) {
        const QByteArray dir = path.left(path.lastIndexOf('/'));
        ::mkdir(dir.constData(), 0700);
        FILE* file = std::fopen(path.constData(), "wb");
        ASSERT_NE(file, nullptr);
        const QByteArray bytes = CalendarFolder::calendarFile(single("hidden"));
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
        std::fclose(file);
    }
    VdirEventStore store(berlin);
    store.setFolders({folder.root});
    const auto events = store.events(at(10, 0), at(11, 0));
    ASSERT_EQ(events.size(), 1);
    const QList<Notice> notices = store.readNotices();
    EXPECT_TRUE(notices.contains(Notice{Kind::misnamedFiles, "Work", 1})) << told(notices);
    EXPECT_TRUE(
        notices.contains(Notice{Kind::misnamedFolder, QDir::toNativeSeparators(folder.root)}))
        << told(notices);
    // Qt can't list these names either, so the scratch folder's own clean-up would leave them.
    for (const QByteArray& path :
         {work + "/caf\xe9.ics", QFile::encodeName(folder.root) + "/caf\xe9" + "/x.ics"})
        ::unlink(path.constData());
    ::rmdir((QFile::encodeName(folder.root) + "/caf\xe9").constData());
}

// Past the whole read's time, the files not reached wait for the next read, and say so.
TEST(VdirBudget, PastTheWholeReadsTimeTheRestWaitsAndIsSaid)
{
    using namespace budget;
    CalendarFolder folder;
    folder.write(QStringLiteral("good.ics"), CalendarFolder::calendarFile(single("good")));
    folder.write(QStringLiteral("other.ics"), CalendarFolder::calendarFile(single("other")));
    VdirEventStore store(berlin);
    store.setFolders({folder.root});
    VdirEventStore::setWholeReadBudgetNanosecondsForTesting(1);
    const auto starved = store.events(at(10, 0), at(11, 0));
    const QList<Notice> notices = store.readNotices();
    VdirEventStore::setWholeReadBudgetNanosecondsForTesting(
        VdirEventStore::defaultWholeReadBudgetNanoseconds);
    EXPECT_LT(starved.size(), 2);
    // As many files as were not reached: one or both.
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [&](const Notice& n) {
        return n.kind == Kind::notReadInTime && n.count == 2 - starved.size();
    })) << told(notices);
    EXPECT_EQ(store.events(at(10, 0), at(11, 0)).size(), 2) << "read in full next time";
}

// A quit asks the reads under way to stop; the store is read in full again by any read after it.
TEST(VdirBudget, AReadAfterTheReadsWereStoppedIsWhole)
{
    using namespace budget;
    CalendarFolder folder;
    folder.write(QStringLiteral("good.ics"), CalendarFolder::calendarFile(single("good")));
    folder.write(QStringLiteral("other.ics"), CalendarFolder::calendarFile(single("other")));
    VdirEventStore store(berlin);
    store.setFolders({folder.root});
    store.stopReads();
    EXPECT_EQ(store.events(at(10, 0), at(11, 0)).size(), 2);
    EXPECT_TRUE(store.readNotices().isEmpty()) << told(store.readNotices());
}
