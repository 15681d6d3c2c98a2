#include "Platform/linux/vdir/VdirEventStore.h"
#include "Platform/linux/vdir/VdirFileIndex.h"
#include "Platform/linux/vdir/VdirParsedFiles.h"

#include "Support/CalendarFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

using Platform::EventStoreEvent;
using Platform::linux_backend::VdirEventStore;
using Platform::linux_backend::VdirParsedFiles;
namespace VdirFileIndex = Platform::linux_backend::VdirFileIndex;

namespace {

const QTimeZone indexZone(QByteArrayLiteral("Europe/Berlin"));

QDateTime inDecember(int day, int hour = 0)
{
    return QDateTime(QDate(2027, 12, day), QTime(hour, 0), indexZone);
}

// A calendar of every kind of file the index keeps or leaves out, and the index beside it. A
// "run" is a fresh set of parsed files over the same index, as a later start of the app.
class VdirFileIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.writeDecember();
        folder.write(QStringLiteral("call.ics"),
                     CalendarFolder::calendarFile(
                         "BEGIN:VEVENT\r\nUID:call\r\nSUMMARY:Call\r\nLOCATION:Phone\r\n"
                         "DESCRIPTION:Agenda\r\nURL:https://example.org/call\r\n"
                         "DTSTART;TZID=America/New_York:20271210T090000\r\nDURATION:PT45M\r\n"
                         "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                         "TRIGGER:-PT30M\r\nEND:VALARM\r\nEND:VEVENT\r\n"));
        // Stepped through window by window: never in the index, parsed at every start.
        folder.write(
            QStringLiteral("daily.ics"),
            CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:daily\r\nSUMMARY:Daily\r\n"
                                         "DTSTART:20271201T080000Z\r\nDTEND:20271201T081500Z\r\n"
                                         "RRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"));
    }

    QStringList listed() const
    {
        QStringList paths;
        for (const QString& name : QDir(folder.work).entryList({QStringLiteral("*.ics")}))
            paths << folder.work + QLatin1Char('/') + name;
        return paths;
    }

    // One run: every listed file looked at, then the index kept. How many were parsed.
    qint64 run(const QTimeZone& zone = indexZone)
    {
        VdirParsedFiles files;
        files.useIndex([this] { return indexPath; }, zone);
        for (const QString& path : listed())
            files.parsed(path, zone);
        files.keepIndex(listed());
        return files.parses();
    }

    CalendarFolder folder;
    const QString indexPath = folder.scratch() + QStringLiteral("/cache/Tolvane/calendar.index");
};

TEST_F(VdirFileIndexTest, ALaterRunParsesOnlyWhatChanged)
{
    // The first run parses all five files and writes the index, readable by the owner alone.
    EXPECT_EQ(run(), 5);
    ASSERT_TRUE(QFileInfo::exists(indexPath));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(indexPath).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
    // Unchanged: only the endless series, which the index leaves out.
    EXPECT_EQ(run(), 1);

    const struct {
        const char* what;
        std::function<void(CalendarFolder&)> change;
        qint64 parses;
    } cases[] = {
        {"a file rewritten in place",
         [](CalendarFolder& f) {
             f.write(QStringLiteral("holiday.ics"),
                     CalendarFolder::calendarFile(
                         "BEGIN:VEVENT\r\nUID:holiday\r\nSUMMARY:Holidays\r\n"
                         "DTSTART;VALUE=DATE:20271224\r\nDTEND;VALUE=DATE:20271228\r\n"
                         "END:VEVENT\r\n"));
         },
         2},
        {"a file added",
         [](CalendarFolder& f) {
             f.write(QStringLiteral("new.ics"),
                     CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:new\r\nSUMMARY:New\r\n"
                                                  "DTSTART:20271202T120000Z\r\n"
                                                  "DTEND:20271202T130000Z\r\nEND:VEVENT\r\n"));
         },
         2},
        {"a file removed",
         [](CalendarFolder& f) { QFile::remove(f.work + QStringLiteral("/call.ics")); }, 1},
        {"a file replaced by another of the same size and time",
         [](CalendarFolder& f) {
             const QString path = f.work + QStringLiteral("/standup.ics");
             struct stat before {};
             ::stat(QFile::encodeName(path).constData(), &before);
             // Written beside it and renamed over it, as a sync program replaces a file: the
             // same bytes and time under another inode.
             f.write(QStringLiteral("standup.ics.new"), f.read(QStringLiteral("standup.ics")));
             ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                                QFile::encodeName(path).constData()),
                       0);
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(folder);
        EXPECT_EQ(run(), c.parses);
        // The index was written again: the run after parses the endless series alone.
        EXPECT_EQ(run(), 1);
    }
}

TEST_F(VdirFileIndexTest, ADamagedOrForeignIndexIsReadAfreshAndWrittenAgain)
{
    ASSERT_EQ(run(), 5);
    QFile file(indexPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    file.close();
    QByteArray flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x20);
    const struct {
        const char* what;
        QByteArray bytes;
    } damages[] = {
        {"torn", good.left(good.size() / 2)},
        {"a byte changed", flipped},
        {"empty", QByteArray()},
        {"another program's file", QByteArray("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n")},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(d.bytes);
        file.close();
        EXPECT_EQ(run(), 5);
        EXPECT_EQ(run(), 1);
    }
    // Worked out in another zone, the events would be at other times: not used.
    EXPECT_EQ(run(QTimeZone(QByteArrayLiteral("Asia/Tokyo"))), 5);
    EXPECT_EQ(run(), 5);
    EXPECT_EQ(run(), 1);
}

TEST_F(VdirFileIndexTest, TheEventsFromTheIndexAreTheParsedOnes)
{
    const QList<Platform::EventStoreWindow> windows{{inDecember(1), inDecember(31)},
                                                    {inDecember(10, 12), inDecember(16)}};
    const auto read = [&] {
        VdirEventStore store(indexZone, [this] { return indexPath; });
        store.setFolders({folder.root});
        const auto lists = store.eventsInWindows(windows);
        return std::make_pair(lists, store.readNotices());
    };
    const auto [parsed, parsedNotices] = read();
    const auto [indexed, indexedNotices] = read();
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_FALSE(parsed.first().isEmpty());
    EXPECT_EQ(indexed, parsed);
    EXPECT_EQ(indexedNotices, parsedNotices);
    // What a later start shows of the call, read from the index: its times, alarm and texts.
    const auto call = std::find_if(indexed.first().begin(), indexed.first().end(),
                                   [](const EventStoreEvent& e) { return e.title == "Call"; });
    ASSERT_NE(call, indexed.first().end());
    EXPECT_EQ(call->start, QDateTime(QDate(2027, 12, 10), QTime(9, 0),
                                     QTimeZone(QByteArrayLiteral("America/New_York"))));
    EXPECT_EQ(call->end, call->start.addSecs(45 * 60));
    EXPECT_EQ(call->location, QStringLiteral("Phone"));
    ASSERT_EQ(call->alarms.size(), 1);
    EXPECT_EQ(call->alarms.first().relativeOffset, -1800.0);
}

TEST(VdirFileIndex, RefusesBytesThatAreNotAWholeIndex)
{
    VdirFileIndex::Files none;
    const QByteArray empty = VdirFileIndex::encode(none, indexZone);
    ASSERT_TRUE(VdirFileIndex::decode(empty, indexZone));
    EXPECT_TRUE(VdirFileIndex::decode(empty, indexZone)->isEmpty());
    EXPECT_FALSE(VdirFileIndex::decode(empty, QTimeZone::utc()));
    EXPECT_FALSE(VdirFileIndex::decode(empty.chopped(1), indexZone));
    EXPECT_FALSE(VdirFileIndex::decode(QByteArray(64, '\xff'), indexZone));
}

} // namespace
