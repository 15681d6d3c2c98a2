// The self-check's test events over a real calendar folder: once they replace the store, the
// edits and deletes made to them stay in memory, neither a read of the store that was under
// way nor a later refresh puts the folder's events over them, and the folder is never written.

#include "Calendar/CalendarModel.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/linux/vdir/VdirEventStore.h"
#include "Support/CalendarFolder.h"
#include "Support/CalendarReads.h"
#include "Support/SimPlatform.h"

using CalendarKit::CalendarEvent;
using CalendarKit::CalendarSource;
using Platform::linux_backend::VdirEventStore;

namespace {

const QTimeZone home(QByteArrayLiteral("Europe/Berlin"));

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2027, 6, day), QTime(hour, 0), home);
}

class TestEventsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        SystemPrompt::resetForTesting();
        sim.clock->nowValue = at(12, 9);
        setEnv(QStringLiteral("APP_STORE"), folder.scratch());
        folder.write(QStringLiteral("dentist.ics"),
                     CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:dentist\r\n"
                                                  "SUMMARY:Dentist\r\n"
                                                  "DTSTART;TZID=Europe/Berlin:20270614T100000\r\n"
                                                  "DTEND;TZID=Europe/Berlin:20270614T110000\r\n"
                                                  "END:VEVENT\r\n"));
    }

    const QList<CalendarEvent> fixture{{.id = "review",
                                        .title = "Design review",
                                        .start = at(13, 13),
                                        .end = at(13, 15),
                                        .calendarID = "work"},
                                       {.id = "inbox",
                                        .title = "Inbox",
                                        .start = at(13, 9),
                                        .end = at(13, 10),
                                        .calendarID = "work"}};
    const QList<CalendarSource> sources{
        {.id = "work", .name = "Work", .colorHex = "#0A84FF", .allowsContentModifications = true}};
    CalendarFolder folder;
    VdirEventStore store{home};
};

} // namespace

TEST_F(TestEventsTest, AReadOfTheStoreUnderWayNeverLandsOverThem)
{
    // The model reads the folder as it starts; the test events come before that read lands.
    CalendarModel model(store);
    ASSERT_TRUE(model.isLoading());
    model.setEventsForTesting(fixture, sources, {});
    waitForCalendarReads(model);
    EXPECT_EQ(eventTitles(model.allEvents()), (QStringList{"Design review", "Inbox"}));
}

TEST_F(TestEventsTest, EditsAndDeletesStayInMemoryThroughARefresh)
{
    CalendarModel model(store);
    waitForCalendarReads(model);
    ASSERT_EQ(eventTitles(model.allEvents()), QStringList{"Dentist"});
    model.setEventsForTesting(fixture, sources, {});
    const auto before = folder.snapshot();

    NewCalendarEvent moved{.title = "Design review (moved)",
                           .start = at(13, 14),
                           .end = at(13, 16),
                           .isAllDay = false,
                           .calendarID = "work",
                           .location = std::nullopt,
                           .notes = std::nullopt,
                           .alertMinutesBefore = std::nullopt};
    EXPECT_EQ(model.updateEvent(fixture[0], moved, false, false), std::nullopt);
    EXPECT_EQ(model.deleteEvent(fixture[1], false), std::nullopt);
    // The poll refreshes, and so does an access request answered after access went off.
    model.refresh();
    model.setAccessForTesting(false);
    model.requestAccessIfNeeded();
    waitForCalendarReads(model);
    ASSERT_TRUE(model.accessGranted());

    EXPECT_EQ(eventTitles(model.allEvents()), QStringList{"Design review (moved)"});
    EXPECT_EQ(eventTitles(model.events(at(13, 0), home)), QStringList{"Design review (moved)"});
    EXPECT_EQ(model.lastUpdateSpanForTesting(), QStringLiteral("this"));
    EXPECT_EQ(model.lastDeleteForTesting(), QStringLiteral("this"));
    EXPECT_TRUE(folder.changedSince(before).isEmpty())
        << folder.changedSince(before).join(u' ').toStdString();
}
