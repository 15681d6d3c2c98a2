// The event editor over the real calendar model on a calendar folder: what lands in the files.

#include "Calendar/CalendarModel.h"
#include "Platform/linux/vdir/VdirEventStore.h"
#include "Support/CalendarFolder.h"
#include "Support/CalendarReads.h"
#include "Support/FileSizeLimit.h"
#include "Support/SimPlatform.h"
#include "WeatherCalendar/EventEditor.h"
#include "WeatherCalendar/PanelCalendar.h"
#include "WeatherCalendar/WeatherCalendarState.h"
#include "WeatherCalendar/WeatherCalendarStateHost.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <libical/ical.h>

using CalendarKit::CalendarEvent;
using Platform::linux_backend::VdirEventStore;

namespace {
const QTimeZone berlin("Europe/Berlin");

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2027, 12, day), QTime(hour, minute), berlin);
}

class EditorVdirTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        WeatherCalendarUserZone::install(std::make_shared<FixedWeatherCalendarUserZone>(berlin));
        sim.clock->nowValue = at(1, 8, 20);
        // The isolated store's own calendar root, where the model looks first.
        setEnv(QStringLiteral("APP_STORE"), folder.scratch());
        folder.write(
            QStringLiteral("standup.ics"),
            CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\n"
                                         "DTSTART;TZID=Europe/Berlin:20271201T100000\r\n"
                                         "DTEND;TZID=Europe/Berlin:20271201T103000\r\n"
                                         "RRULE:FREQ=WEEKLY;COUNT=5\r\nEND:VEVENT\r\n"));
        folder.write(QStringLiteral("lunch.ics"),
                     CalendarFolder::calendarFile(
                         "BEGIN:VEVENT\r\nUID:lunch\r\nSUMMARY:Lunch\r\n"
                         "DTSTART;TZID=Europe/Berlin:20271203T120000\r\n"
                         "DTEND;TZID=Europe/Berlin:20271203T130000\r\nEND:VEVENT\r\n"));
        store = std::make_unique<VdirEventStore>(berlin);
        store->setFolders({folder.root});
        model = std::make_unique<CalendarModel>(*store);
        model->setTimeZone(berlin);
        model->setQuickAddCalendarID(std::nullopt);
        model->setQuickAddAlertEnabled(false);
        auto& state = WeatherCalendarState::shared();
        state.resetForTesting();
        state.setCityZone(berlin);
    }
    void TearDown() override
    {
        EventEditor::shared().resetForTesting();
        model.reset();
        store.reset();
        WeatherCalendarUserZone::install(nullptr);
        SimPlatformTest::TearDown();
    }

    QList<CalendarEvent> titled(const QString& title) const
    {
        QList<CalendarEvent> found;
        const auto month =
            afterCalendarReads(*model, [&] { return model->eventsInMonth(at(15, 12), berlin); });
        for (const auto& e : month) {
            if (e.title == title)
                found << e;
        }
        std::sort(found.begin(), found.end(),
                  [](const auto& a, const auto& b) { return a.start < b.start; });
        return found;
    }
    // Opens the editor on an occurrence as the panel lists it.
    EventDraft& edit(const CalendarEvent& event)
    {
        WeatherCalendarState::edit(event, *model);
        EXPECT_TRUE(EventEditor::shared().isOpen());
        return *EventEditor::shared().draft();
    }

    CalendarFolder folder;
    std::unique_ptr<VdirEventStore> store;
    std::unique_ptr<CalendarModel> model;
};
} // namespace

TEST_F(EditorVdirTest, ANewEventIsOneNewFileThatReadsBack)
{
    const auto before = folder.snapshot();
    auto& editor = EventEditor::shared();
    editor.open(at(6, 0), std::nullopt, berlin, *model);
    editor.draft()->setTitle(QStringLiteral("Dentist"));
    editor.draft()->setStart(at(6, 15));
    editor.save(*model);
    EXPECT_FALSE(editor.isOpen());

    const QStringList changed = folder.changedSince(before);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_FALSE(before.contains(changed.first()));
    EXPECT_TRUE(changed.first().endsWith(QStringLiteral(".ics")));
    icalcomponent* root = icalparser_parse_string(folder.read(changed.first()).constData());
    ASSERT_NE(root, nullptr);
    icalcomponent* event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(icalcomponent_get_summary(event), "Dentist");
    const icaltimetype start = icalcomponent_get_dtstart(event);
    const icaltimetype end = icalcomponent_get_dtend(event);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(start, start.zone)),
              at(6, 15));
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(end, end.zone)), at(6, 16));
    icalcomponent_free(root);
}

TEST_F(EditorVdirTest, ThisEventOnlyOverridesExactlyTheOccurrenceListed)
{
    const auto before = folder.snapshot();
    const auto standups = titled(QStringLiteral("Standup"));
    ASSERT_EQ(standups.size(), 5);
    EventDraft& draft = edit(standups.at(2)); // 15 December
    EXPECT_TRUE(draft.isRecurring());
    EXPECT_FALSE(draft.futureEvents());
    draft.setTitle(QStringLiteral("Planning"));
    EventEditor::shared().save(*model);
    EXPECT_FALSE(EventEditor::shared().isOpen());
    EXPECT_EQ(folder.changedSince(before), QStringList{QStringLiteral("standup.ics")});
    const auto planning = titled(QStringLiteral("Planning"));
    ASSERT_EQ(planning.size(), 1);
    EXPECT_EQ(planning.first().start, at(15, 10));
    EXPECT_EQ(titled(QStringLiteral("Standup")).first().start, at(1, 10));
    EXPECT_EQ(titled(QStringLiteral("Standup")).size(), 4);
    EXPECT_EQ(folder.read("standup.ics").count("RECURRENCE-ID"), 1);
}

TEST_F(EditorVdirTest, ThisAndFutureEventsSplitsTheSeries)
{
    EventDraft& draft = edit(titled(QStringLiteral("Standup")).at(3)); // 22 December
    draft.setTitle(QStringLiteral("Sync"));
    draft.setFutureEvents(true);
    EventEditor::shared().save(*model);
    EXPECT_FALSE(EventEditor::shared().isOpen());
    const auto standups = titled(QStringLiteral("Standup"));
    ASSERT_EQ(standups.size(), 3);
    EXPECT_EQ(standups.last().start, at(15, 10));
    const auto sync = titled(QStringLiteral("Sync"));
    ASSERT_EQ(sync.size(), 2);
    EXPECT_EQ(sync.first().start, at(22, 10));
}

TEST_F(EditorVdirTest, DeletingOneOccurrenceAddsAnExceptionDate)
{
    const auto before = folder.snapshot();
    edit(titled(QStringLiteral("Standup")).at(1)); // 8 December
    EXPECT_EQ(WeatherCalendarState::shared().selectedEventID(),
              titled(QStringLiteral("Standup")).at(1).id);
    EventEditor::shared().remove(*model, false);
    EXPECT_FALSE(EventEditor::shared().isOpen());
    EXPECT_FALSE(WeatherCalendarState::shared().selectedEventID());
    EXPECT_EQ(folder.changedSince(before), QStringList{QStringLiteral("standup.ics")});
    const QByteArray text = folder.read("standup.ics");
    EXPECT_TRUE(text.contains("EXDATE")) << text.toStdString();
    EXPECT_TRUE(text.contains("20271208T100000")) << text.toStdString();
    const auto standups = titled(QStringLiteral("Standup"));
    ASSERT_EQ(standups.size(), 4);
    EXPECT_EQ(standups.at(1).start, at(15, 10));
}

TEST_F(EditorVdirTest, AFailedWriteKeepsTheEditorTheDraftAndTheFiles)
{
    const auto before = folder.snapshot();
    EventDraft& draft = edit(titled(QStringLiteral("Lunch")).first());
    draft.setTitle(QStringLiteral("Long lunch"));
    draft.setNotes(QStringLiteral("Somewhere with a long table and a longer menu"));
    {
        const FileSizeLimit limit(16);
        EventEditor::shared().save(*model);
    }
    ASSERT_TRUE(EventEditor::shared().isOpen());
    ASSERT_EQ(EventEditor::shared().draft(), &draft);
    // The system's own reason reaches the editor through the store, the bridge and the model.
    EXPECT_EQ(draft.error(), QStringLiteral("Couldn't save: Couldn't save the event: File too "
                                            "large."));
    EXPECT_EQ(draft.title(), QStringLiteral("Long lunch"));
    EXPECT_TRUE(folder.changedSince(before).isEmpty());
    EXPECT_EQ(model->eventFilePath(titled(QStringLiteral("Lunch")).first()),
              folder.work + "/lunch.ics");

    // A new event that cannot be written leaves no file behind either.
    EventEditor::shared().open(at(6, 0), at(6, 9), berlin, *model);
    EventEditor::shared().draft()->setTitle(QStringLiteral("Nothing"));
    {
        const FileSizeLimit limit(16);
        EventEditor::shared().save(*model);
    }
    EXPECT_TRUE(EventEditor::shared().isOpen());
    EXPECT_TRUE(EventEditor::shared().draft()->error());
    EXPECT_TRUE(folder.changedSince(before).isEmpty());
}

// A new event goes to Tolvane's own folder, never to an added folder's calendar by itself:
// with no calendar of its own yet (a fresh install beside a synced "Team" calendar), the
// editor proposes none and the save makes "Personal" there. A calendar chosen for new events,
// or in the editor, wins.
TEST_F(EditorVdirTest, ANewEventGoesToTheOwnFolderUnlessAnotherCalendarIsChosen)
{
    QTemporaryDir added;
    const QString team = added.filePath(QStringLiteral("team"));
    QDir().mkpath(team);
    {
        QFile name(team + QStringLiteral("/displayname"));
        ASSERT_TRUE(name.open(QIODevice::WriteOnly));
        name.write("Team");
    }
    ASSERT_TRUE(QDir(folder.work).removeRecursively());
    model->setUserFolders({added.path()});
    afterCalendarReads(*model, [&] { return model->eventsInMonth(at(15, 12), berlin); });
    // The own calendar the first save makes is offered, and named, before it is made.
    const QString personal = folder.root + QStringLiteral("/Personal");
    const auto writable = model->writableCalendarSources();
    ASSERT_EQ(writable.size(), 2);
    EXPECT_EQ(writable.first().id, personal);
    EXPECT_EQ(writable.first().name, QStringLiteral("Personal"));
    ASSERT_EQ(writable.last().id, team);
    const auto teamFiles = [&team] {
        return QDir(team).entryList({QStringLiteral("*.ics")}, QDir::Files).size();
    };

    auto& editor = EventEditor::shared();
    editor.open(at(6, 0), std::nullopt, berlin, *model);
    EXPECT_EQ(editor.draft()->calendarID(), personal);
    editor.draft()->setTitle(QStringLiteral("Private"));
    editor.save(*model);
    EXPECT_FALSE(editor.isOpen());
    EXPECT_EQ(teamFiles(), 0);
    EXPECT_EQ(QDir(personal).entryList({QStringLiteral("*.ics")}, QDir::Files).size(), 1);

    // Now the own folder has a calendar: the editor proposes it, not the added one.
    afterCalendarReads(*model, [&] { return model->eventsInMonth(at(15, 12), berlin); });
    EXPECT_EQ(model->writableCalendarSources().size(), 2) << "listed once, now made";
    editor.open(at(6, 0), std::nullopt, berlin, *model);
    EXPECT_EQ(editor.draft()->calendarID(), personal);
    editor.close();

    // Chosen for new events in the settings: the editor proposes it.
    model->setQuickAddCalendarID(team);
    editor.open(at(6, 0), std::nullopt, berlin, *model);
    EXPECT_EQ(editor.draft()->calendarID(), team);
    editor.close();
    // Chosen in the editor: the event goes there.
    model->setQuickAddCalendarID(std::nullopt);
    editor.open(at(6, 0), std::nullopt, berlin, *model);
    editor.draft()->setCalendarID(team);
    editor.draft()->setTitle(QStringLiteral("Shared"));
    editor.save(*model);
    EXPECT_EQ(teamFiles(), 1);
}
