#include "Calendar/EventKitBridge.h"
#include "Platform/linux/vdir/VdirEventStore.h"
#include "Support/CalendarFolder.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>

#include <libical/ical.h>

using CalendarKit::CalendarEvent;
using Platform::linux_backend::VdirEventStore;

namespace {

const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute), berlin);
}

// The bridge over a real vdir: a weekly series with a skipped and a moved occurrence, an
// all-day event, a New York event and a broken file.
class BridgeVdirTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        sim.clock->nowValue = at(12, 1, 8);
        folder.writeDecember();
        folder.write("call.ics", CalendarFolder::calendarFile(
                                     "BEGIN:VEVENT\r\nUID:call\r\nSUMMARY:Call\r\n"
                                     "DTSTART;TZID=America/New_York:20271210T090000\r\n"
                                     "DURATION:PT45M\r\n"
                                     "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                                     "TRIGGER:-PT90S\r\nEND:VALARM\r\n"
                                     "END:VEVENT\r\n"));
        store.setFolders({folder.root});
    }

    QList<CalendarEvent> december() const { return bridge.events(at(12, 1, 0), at(12, 31, 0)); }
    std::optional<CalendarEvent> find(const QString& title, const QDateTime& start) const
    {
        for (const auto& e : december()) {
            if (e.title == title && e.start == start)
                return e;
        }
        return std::nullopt;
    }
    int standups() const
    {
        int count = 0;
        for (const auto& e : december())
            count += e.id.endsWith(QStringLiteral("#standup"));
        return count;
    }

    CalendarFolder folder;
    VdirEventStore store{berlin};
    EventKitBridge bridge{store};
};

} // namespace

TEST_F(BridgeVdirTest, ConvertsOccurrencesWithTheirCalendarRepeatAndZone)
{
    const auto moved = find("Standup (moved)", at(12, 15, 14));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->calendarTitle, QStringLiteral("Work"));
    EXPECT_EQ(moved->calendarColorHex, QStringLiteral("#0A84FF"));
    EXPECT_EQ(moved->calendarID, QDir::cleanPath(folder.work));
    EXPECT_FALSE(find("Standup", at(12, 8, 10))); // skipped
    EXPECT_EQ(standups(), 4);
    const auto call = find("Call", QDateTime(QDate(2027, 12, 10), QTime(15, 0), berlin));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->end, call->start.addSecs(45 * 60));
    const auto holiday = find("Holiday", QDate(2027, 12, 24).startOfDay(berlin));
    ASSERT_TRUE(holiday);
    EXPECT_TRUE(holiday->isAllDay);
    const auto first = find("Standup", at(12, 1, 10));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->recurrenceSummary, QStringLiteral("Repeats weekly"));
    const auto details = bridge.details(*call);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->alertMinutesBefore, 2); // 90 s rounds up
    EXPECT_TRUE(details->calendarWritable);
}

TEST_F(BridgeVdirTest, ThisEventEditsExactlyThatOccurrenceAndAMovedOneKeepsItsRecurrenceId)
{
    const auto before = folder.snapshot();
    const auto moved = find("Standup (moved)", at(12, 15, 14));
    ASSERT_TRUE(moved);
    const NewCalendarEvent values{.title = "Standup (later)",
                                  .start = at(12, 15, 16),
                                  .end = at(12, 15, 16, 30),
                                  .isAllDay = false,
                                  .calendarID = std::nullopt,
                                  .location = std::nullopt,
                                  .notes = std::nullopt,
                                  .alertMinutesBefore = std::nullopt};
    EXPECT_EQ(bridge.update(*moved, values, false, false), std::nullopt);
    EXPECT_EQ(folder.changedSince(before), (QStringList{"standup.ics"}));
    EXPECT_TRUE(find("Standup (later)", at(12, 15, 16)));
    EXPECT_TRUE(find("Standup", at(12, 1, 10))); // the series' first stays as it was
    EXPECT_EQ(standups(), 4);
    const QByteArray text = folder.read("standup.ics");
    EXPECT_EQ(text.count("RECURRENCE-ID"), 1);
    EXPECT_EQ(folder.read("broken.ics"), QByteArray("BEGIN:VCALENDAR\r\nthis is not"));
}

TEST_F(BridgeVdirTest, AnOccurrenceThatIsGoneNeverFallsBackToTheFirstOne)
{
    auto ghost = find("Standup", at(12, 22, 10));
    ASSERT_TRUE(ghost);
    ghost->start = at(12, 22, 11); // no occurrence starts then
    ghost->end = at(12, 22, 11, 30);
    const auto before = folder.snapshot();
    const NewCalendarEvent values{.title = "X",
                                  .start = at(12, 22, 11),
                                  .end = at(12, 22, 12),
                                  .isAllDay = false,
                                  .calendarID = std::nullopt,
                                  .location = std::nullopt,
                                  .notes = std::nullopt,
                                  .alertMinutesBefore = std::nullopt};
    const EventKitBridge::WriteError gone{EventKitBridge::WriteError::Kind::gone};
    EXPECT_EQ(bridge.update(*ghost, values, false, false), gone);
    EXPECT_EQ(bridge.remove(*ghost, false), gone);
    EXPECT_FALSE(bridge.details(*ghost));
    EXPECT_TRUE(folder.changedSince(before).isEmpty());
}

TEST_F(BridgeVdirTest, RemovesOneOccurrenceOrTheWholeSeries)
{
    const auto before = folder.snapshot();
    EXPECT_EQ(bridge.remove(*find("Standup", at(12, 22, 10)), false), std::nullopt);
    EXPECT_EQ(standups(), 3);
    EXPECT_EQ(folder.changedSince(before), (QStringList{"standup.ics"}));
    EXPECT_EQ(bridge.remove(*find("Standup", at(12, 29, 10)), true), std::nullopt);
    EXPECT_EQ(standups(), 0);
    EXPECT_FALSE(QFile::exists(folder.work + "/standup.ics"));
}

TEST_F(BridgeVdirTest, AQuickAddWritesOneParsableFileAndTouchesNoOther)
{
    const auto before = folder.snapshot();
    const CalendarKit::ParsedQuickAdd parsed{.title = "Lunch",
                                             .start = at(12, 2, 12),
                                             .end = at(12, 2, 13),
                                             .recurrence = CalendarKit::RecurrenceFrequency::weekly,
                                             .location = QString()};
    EXPECT_EQ(bridge.createEvent(parsed, QStringLiteral("/nowhere"), 15), std::nullopt);
    const QStringList changed = folder.changedSince(before);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed[0].endsWith(".ics"));
    EXPECT_FALSE(changed[0].startsWith('.')); // no temporary file left
    icalcomponent* file = icalparser_parse_string(folder.read(changed[0]).constData());
    ASSERT_NE(file, nullptr);
    icalcomponent_free(file);
    const auto lunch = find("Lunch", at(12, 2, 12));
    ASSERT_TRUE(lunch);
    EXPECT_TRUE(lunch->isRecurring);
    const auto details = bridge.details(*lunch);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->alertMinutesBefore, 15);
}

// A called-off occurrence of a shared series (an override with STATUS:CANCELLED, as an
// organiser's update brings it) and a called-off single event are listed marked, the others
// of the series plainly; an edit that keeps the mark keeps the stored title and the status.
TEST_F(BridgeVdirTest, CancelledOccurrencesAndEventsAreListedMarked)
{
    folder.write("review.ics",
                 CalendarFolder::calendarFile(
                     "BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Review\r\nSTATUS:CONFIRMED\r\n"
                     "DTSTART;TZID=Europe/Berlin:20271206T160000\r\nDURATION:PT1H\r\n"
                     "RRULE:FREQ=WEEKLY;COUNT=3\r\nEND:VEVENT\r\n"
                     "BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Review\r\nSTATUS:CANCELLED\r\n"
                     "SEQUENCE:2\r\nRECURRENCE-ID;TZID=Europe/Berlin:20271213T160000\r\n"
                     "DTSTART;TZID=Europe/Berlin:20271213T160000\r\nDURATION:PT1H\r\n"
                     "END:VEVENT\r\n"));
    folder.write("party.ics",
                 CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:party\r\nSUMMARY:Party\r\n"
                                              "STATUS:CANCELLED\r\nDTSTART:20271217T180000Z\r\n"
                                              "DURATION:PT3H\r\nEND:VEVENT\r\n"));
    const struct {
        QString title;
        QDateTime start;
    } listed[] = {
        {QStringLiteral("Review"), at(12, 6, 16)},
        {QStringLiteral("Cancelled: Review"), at(12, 13, 16)},
        {QStringLiteral("Review"), at(12, 20, 16)},
        {QStringLiteral("Cancelled: Party"), at(12, 17, 19)},
    };
    for (const auto& l : listed)
        EXPECT_TRUE(find(l.title, l.start))
            << l.title.toStdString() << " " << l.start.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(find("Review", at(12, 13, 16)));

    const auto cancelled = find("Cancelled: Review", at(12, 13, 16));
    ASSERT_TRUE(cancelled);
    const NewCalendarEvent values{.title = cancelled->title,
                                  .start = cancelled->start.addSecs(3600),
                                  .end = cancelled->end.addSecs(3600),
                                  .isAllDay = false,
                                  .calendarID = std::nullopt,
                                  .location = QStringLiteral("Room 4"),
                                  .notes = std::nullopt,
                                  .alertMinutesBefore = std::nullopt};
    ASSERT_EQ(bridge.update(*cancelled, values, false, false), std::nullopt);
    const QByteArray file = folder.read("review.ics");
    EXPECT_FALSE(file.contains("Cancelled:")) << file.toStdString();
    EXPECT_EQ(file.count("STATUS:CANCELLED"), 1) << file.toStdString();
    EXPECT_TRUE(find("Cancelled: Review", at(12, 13, 17)));
}
