#include "CalendarFixture.h"

#include "Calendar/CalendarListView.h"
#include "CalendarKit/UpcomingGrouping.h"

#include <QJsonArray>

#include <cerrno>

using CalendarKit::CalendarEvent;
using CalendarKit::CalendarSource;
using Platform::EventStoreAccess;

class CalendarModelTest : public CalendarFixture {
protected:
    static Platform::EventStoreCalendar calendar(const QString& id)
    {
        Platform::EventStoreCalendar c;
        c.identifier = id;
        c.title = id;
        return c;
    }
};

TEST_F(CalendarModelTest, AFreshInstallStartsOnWithEveryCalendarAndTheAlertAtTheStart)
{
    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14))};
    CalendarModel model;
    EXPECT_TRUE(model.isEnabled());
    EXPECT_TRUE(model.accessGranted());
    EXPECT_FALSE(model.enabledCalendarIDs());
    EXPECT_FALSE(model.quickAddCalendarID());
    EXPECT_TRUE(model.quickAddAlertEnabled());
    EXPECT_EQ(model.quickAddAlertMinutesBefore(), 0);
    ASSERT_EQ(model.events().size(), 1);
    EXPECT_EQ(model.events()[0].calendarTitle, QStringLiteral("Work"));
    EXPECT_EQ(model.events()[0].calendarColorHex, QStringLiteral("#0A84FF"));
    EXPECT_EQ(model.calendarSources().size(), 2);
    EXPECT_EQ(model.writableCalendarSources().size(), 1);
    EXPECT_FALSE(QFile::exists(cacheFile())); // nothing written until a change
}

TEST_F(CalendarModelTest, WithoutAccessTheListsStayEmptyAndMonthsAreNotCached)
{
    store().access = EventStoreAccess::denied;
    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14))};
    CalendarModel model;
    EXPECT_FALSE(model.accessGranted());
    model.refresh();
    EXPECT_TRUE(model.events().isEmpty());
    EXPECT_TRUE(model.calendarSources().isEmpty());
    const int generation = model.dataGeneration();
    EXPECT_TRUE(model.eventsInMonth(at(1, 15, 12), berlin).isEmpty());
    EXPECT_EQ(model.dataGeneration(), generation);
    // Access given later: the month is fetched, not served from a cache of the empty list.
    model.setAccessForTesting(true);
    store().access = EventStoreAccess::fullAccess;
    EXPECT_EQ(model.eventsInMonth(at(1, 15, 12), berlin).size(), 1);
}

TEST_F(CalendarModelTest, SwitchingACalendarOffStoresTheOthersAndHidesItsEventsAtOnce)
{
    store().calendarList << calendar("home");
    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14)),
                         storeEvent("b", "Dinner", at(1, 15, 19), 1, "home")};
    CalendarModel model;
    const int generation = model.dataGeneration();
    model.setCalendarEnabled(QStringLiteral("home"), false);
    EXPECT_EQ(model.dataGeneration(), generation + 1);
    ASSERT_EQ(model.events().size(), 1);
    EXPECT_EQ(model.events()[0].title, QStringLiteral("Standup"));
    const auto ids = storedCache().value(QStringLiteral("enabledCalendarIDs")).toArray();
    QStringList stored;
    for (const auto& v : ids)
        stored << v.toString();
    stored.sort();
    EXPECT_EQ(stored, (QStringList{"holidays", "work"}));
    // A calendar that appears later stays off until switched on.
    store().calendarList << calendar("later");
    store().eventList << storeEvent("c", "Late", at(1, 16, 9), 1, "later");
    model.refresh();
    EXPECT_EQ(model.events().size(), 1);
    EXPECT_EQ(model.eventsInMonth(at(1, 15, 12), berlin).size(), 1);
    model.setCalendarEnabled(QStringLiteral("later"), true);
    EXPECT_EQ(model.events().size(), 2);
}

TEST_F(CalendarModelTest, MonthListsAreCachedPerMonthAndZoneUntilTheNextInvalidation)
{
    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14))};
    CalendarModel model;
    EXPECT_EQ(model.eventsInMonth(at(1, 3, 12), berlin).size(), 1);
    store().eventList << storeEvent("b", "Review", at(1, 20, 10));
    EXPECT_EQ(model.eventsInMonth(at(1, 28, 12), berlin).size(), 1); // cached
    EXPECT_EQ(model.eventsInMonth(at(1, 28, 12), QTimeZone("America/New_York")).size(), 2);
    model.refresh();
    EXPECT_EQ(model.eventsInMonth(at(1, 28, 12), berlin).size(), 2);
}

TEST_F(CalendarModelTest, ADayListsAllDayEventsFirstAndKeepsItsBoundaries)
{
    const QDateTime day = at(1, 20, 0);
    auto allDay = storeEvent("allday", "Holiday", day, 24);
    allDay.isAllDay = true;
    auto zeroLength = storeEvent("zero", "Marker", day, 0);
    zeroLength.isAllDay = true;
    store().eventList = {storeEvent("late", "Late", at(1, 20, 15)),
                         storeEvent("early", "Early", at(1, 20, 9)),
                         storeEvent("endsAtStart", "Before", at(1, 19, 23)),
                         storeEvent("nextDay", "After", at(1, 21, 0)),
                         storeEvent("same1", "Same A", at(1, 20, 9)),
                         allDay,
                         zeroLength};
    CalendarModel model;
    QStringList titles;
    for (const auto& e : model.events(at(1, 20, 12), berlin))
        titles << e.title;
    EXPECT_EQ(titles, (QStringList{"Holiday", "Marker", "Early", "Same A", "Late"}));
}

TEST_F(CalendarModelTest, ADayFindsEventsThatBeganDaysBeforeIt)
{
    // Days are looked up by start: an event that began days earlier must still be found,
    // and short events of those earlier days must not come with it.
    auto week = storeEvent("week", "Week off", at(1, 12, 0), 6 * 24);
    week.isAllDay = true;
    auto single = storeEvent("single", "Day off", at(1, 16, 0), 24);
    single.isAllDay = true;
    store().eventList = {storeEvent("trip", "Trip", at(1, 13, 18), 5 * 24 + 2),
                         storeEvent("short", "Short", at(1, 13, 9)),
                         storeEvent("overnight", "Overnight", at(1, 15, 23), 2),
                         week,
                         single,
                         storeEvent("morning", "Morning", at(1, 16, 8))};
    CalendarModel model;
    const struct {
        int day;
        QStringList titles;
    } cases[] = {
        {11, {}},
        {13, {"Week off", "Short", "Trip"}},
        {15, {"Week off", "Trip", "Overnight"}},
        {16, {"Week off", "Day off", "Trip", "Overnight", "Morning"}},
        {17, {"Week off", "Trip"}},
        {18, {"Trip"}},
        {19, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        QStringList titles;
        for (const auto& e : model.events(at(1, c.day, 12), berlin))
            titles << e.title;
        EXPECT_EQ(titles, c.titles);
    }
}

// The agenda finds a day of the upcoming window through the model's index of starts rather than
// a look at every upcoming event: what it lists must be what that look lists, in its order (by
// start, equal starts in the store's order), for every kind of event a day's edges catch.
TEST_F(CalendarModelTest, ADayOfTheWindowListsWhatALookAtEveryEventLists)
{
    const auto allDay = [&](const QString& id, const QString& title, int day, int days) {
        auto e = storeEvent(id, title, at(1, day, 0), 24.0 * days);
        e.isAllDay = true;
        return e;
    };
    auto backwards = storeEvent("backwards", "Ends before it starts", at(1, 17, 10));
    backwards.end = at(1, 17, 9);
    store().eventList = {
        storeEvent("zero", "Marker at midnight", at(1, 16, 0), 0),
        allDay("holiday", "Holiday", 16, 1),
        storeEvent("midnight", "Midnight call", at(1, 16, 0)),
        storeEvent("overnight", "Overnight", at(1, 15, 23), 2),
        storeEvent("toMidnight", "Until midnight", at(1, 16, 22), 2),
        storeEvent("long", "Began last week", at(1, 10, 9), 10 * 24),
        backwards,
        allDay("trip", "Trip", 18, 4),
        storeEvent("off", "In the read-only calendar", at(1, 16, 9), 1, "holidays"),
        storeEvent("late", "Late in the window", at(1, 28, 23, 30)),
    };
    CalendarModel model;
    const auto titles = [](const QList<CalendarEvent>& events) {
        QStringList list;
        for (const CalendarEvent& e : events)
            list << e.title;
        return list;
    };
    const auto compareEveryDay = [&] {
        for (int day = 15; day <= 28; ++day) {
            SCOPED_TRACE(day);
            const QDateTime date = at(1, day, 12);
            ASSERT_TRUE(model.windowHoldsDay(date, berlin));
            EXPECT_EQ(titles(DayAgenda::eventsOfDay(model, date, berlin)),
                      titles(CalendarKit::UpcomingGrouping::events(date, model.events(), berlin)));
        }
    };
    compareEveryDay();
    EXPECT_EQ(titles(DayAgenda::eventsOfDay(model, at(1, 16, 12), berlin)),
              (QStringList{"Began last week", "Overnight", "Marker at midnight", "Holiday",
                           "Midnight call", "In the read-only calendar", "Until midnight"}));
    EXPECT_EQ(titles(DayAgenda::eventsOfDay(model, at(1, 17, 12), berlin)),
              (QStringList{"Began last week", "Ends before it starts"}));
    model.setCalendarEnabled(QStringLiteral("holidays"), false);
    compareEveryDay();
}

TEST_F(CalendarModelTest, EditsGoThroughTheStoreAndReportItsRefusalsInOurWords)
{
    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14)),
                         storeEvent("h", "Holiday", at(1, 16, 0), 24, "holidays")};
    CalendarModel model;
    const CalendarEvent standup = model.events()[0];
    NewCalendarEvent values{.title = "Standup moved",
                            .start = at(1, 15, 15),
                            .end = at(1, 15, 16),
                            .isAllDay = false,
                            .calendarID = std::nullopt,
                            .location = "",
                            .notes = std::nullopt,
                            .alertMinutesBefore = 10};
    EXPECT_EQ(model.updateEvent(standup, values, false, true), std::nullopt);
    EXPECT_EQ(model.events()[0].title, QStringLiteral("Standup moved"));
    ASSERT_EQ(store().eventList[0].alarms.size(), 1);
    EXPECT_EQ(store().eventList[0].alarms[0].relativeOffset, -600.0);

    EXPECT_EQ(model.updateEvent(model.events()[1], values, false, false),
              QStringLiteral("This calendar is read-only."));
    // Gone from the store meanwhile.
    const CalendarEvent moved = model.events()[0];
    store().eventList.removeFirst();
    EXPECT_EQ(model.deleteEvent(moved, false), QStringLiteral("This calendar is read-only."));

    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14))};
    model.refresh();
    store().writeError = {Platform::EventStoreWriteError::Kind::systemRefused, EIO};
    EXPECT_EQ(model.createEvent(values),
              QStringLiteral("Couldn't save: Couldn't save the event: Input/output error."));
    EXPECT_EQ(model.deleteEvent(model.events()[0], false),
              QStringLiteral("Couldn't delete: Couldn't save the event: Input/output error."));
}

// Edits refused for want of room are kept, said, and written in their order once a write
// succeeds: on the retry timer, before the next edit, or at the model's end.
TEST_F(CalendarModelTest, EditsOnAFullDiskAreKeptSaidAndWrittenWhenThereIsRoom)
{
    store().calendarList = {Platform::EventStoreCalendar{.identifier = "work",
                                                         .title = "Work",
                                                         .colorHex = std::nullopt,
                                                         .allowsContentModifications = true}};
    store().defaultCalendar = QStringLiteral("work");
    auto standup = storeEvent("a", "Standup", at(1, 15, 14));
    standup.calendarIdentifier = QStringLiteral("work");
    auto review = storeEvent("b", "Review", at(1, 15, 16));
    review.calendarIdentifier = QStringLiteral("work");
    store().eventList = {standup, review};
    CalendarModel model;
    ASSERT_EQ(model.events().size(), 2);
    const CalendarEvent listedStandup = model.events()[0];
    const CalendarEvent listedReview = model.events()[1];
    const NewCalendarEvent dentist{.title = "Dentist",
                                   .start = at(1, 16, 9),
                                   .end = at(1, 16, 10),
                                   .isAllDay = false,
                                   .calendarID = std::nullopt,
                                   .location = std::nullopt,
                                   .notes = std::nullopt,
                                   .alertMinutesBefore = std::nullopt};
    NewCalendarEvent moved = dentist;
    moved.title = QStringLiteral("Standup moved");
    moved.start = at(1, 15, 15);
    moved.end = at(1, 15, 16);

    store().writeError = {Platform::EventStoreWriteError::Kind::systemRefused, ENOSPC};
    EXPECT_EQ(model.createEvent(dentist), std::nullopt);
    EXPECT_EQ(model.updateEvent(listedStandup, moved, false, false), std::nullopt);
    EXPECT_EQ(model.deleteEvent(listedReview, false), std::nullopt);
    EXPECT_EQ(model.waitingChanges(), 3);
    EXPECT_EQ(model.waitingNotice(),
              QStringLiteral("3 calendar changes wait to be written: the disk is full. They are "
                             "written as soon as there is room."));
    EXPECT_EQ(store().eventList.size(), 2) << "nothing written yet";
    EXPECT_FALSE(model.writeWaitingChanges()) << "still full";
    EXPECT_EQ(model.waitingChanges(), 3);
    // Tried again a second later, as every store's failed save is.
    EXPECT_TRUE(model.retryTimer().isSet());
    EXPECT_EQ(model.retryTimer().waitMilliseconds(), 1'000);

    // Another failure is said at once, as before, and keeps nothing.
    store().writeError = {Platform::EventStoreWriteError::Kind::readOnly};
    EXPECT_EQ(model.createEvent(dentist), QStringLiteral("Couldn't save: The event's file is "
                                                         "read-only, so Tolvane leaves it as it "
                                                         "is."));
    EXPECT_EQ(model.waitingChanges(), 3);

    // Room again: the next edit writes what waits first, then itself.
    store().writeError.reset();
    NewCalendarEvent lunch = dentist;
    lunch.title = QStringLiteral("Lunch");
    EXPECT_EQ(model.createEvent(lunch), std::nullopt);
    EXPECT_EQ(model.waitingChanges(), 0);
    EXPECT_EQ(model.waitingNotice(), std::nullopt);
    EXPECT_FALSE(model.retryTimer().isSet());
    QStringList titles;
    for (const auto& e : store().eventList)
        titles << e.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Standup moved"), QStringLiteral("Dentist"),
                                   QStringLiteral("Lunch")}));

    // What waits at the model's end is tried once more there.
    store().writeError = {Platform::EventStoreWriteError::Kind::systemRefused, ENOSPC};
    {
        CalendarModel last;
        NewCalendarEvent late = dentist;
        late.title = QStringLiteral("Late");
        EXPECT_EQ(last.createEvent(late), std::nullopt);
        EXPECT_EQ(last.waitingChanges(), 1);
        store().writeError.reset();
    }
    EXPECT_EQ(store().eventList.last().title, QStringLiteral("Late"));
}

TEST_F(CalendarModelTest, DeletingTheSeriesOfASingleEventRemovesOnlyThatEvent)
{
    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14))};
    CalendarModel model;
    EXPECT_EQ(model.deleteEvent(model.events()[0], true), std::nullopt);
    EXPECT_EQ(store().removedSpans,
              (QList<Platform::EventStoreSpan>{Platform::EventStoreSpan::thisEvent}));
    EXPECT_TRUE(model.events().isEmpty());
}

TEST_F(CalendarModelTest, TestEventsReplaceTheStoreForEditsAndDetails)
{
    CalendarModel model;
    const CalendarEvent a{
        .id = "t1", .title = "One", .start = at(1, 15, 9), .end = at(1, 15, 10), .calendarID = "x"};
    const CalendarEvent b{
        .id = "t1", .title = "One", .start = at(1, 22, 9), .end = at(1, 22, 10), .calendarID = "x"};
    model.setEventsForTesting(
        {a, b},
        {{.id = "y", .name = "Y", .colorHex = "#FF0000", .allowsContentModifications = true}}, {});
    EXPECT_TRUE(model.details(a).calendarWritable); // no such test calendar: writable
    NewCalendarEvent values{.title = "Two",
                            .start = a.start,
                            .end = a.end,
                            .isAllDay = false,
                            .calendarID = "y",
                            .location = std::nullopt,
                            .notes = std::nullopt,
                            .alertMinutesBefore = std::nullopt};
    EXPECT_EQ(model.updateEvent(a, values, true, false), std::nullopt);
    EXPECT_EQ(model.lastUpdateSpanForTesting(), QStringLiteral("future"));
    EXPECT_EQ(model.events()[0].calendarColorHex, QStringLiteral("#FF0000"));
    EXPECT_EQ(model.deleteEvent(b, false), std::nullopt);
    EXPECT_EQ(model.lastDeleteForTesting(), QStringLiteral("this"));
    EXPECT_EQ(model.eventsInMonth(at(1, 1, 12), berlin).size(), 1);
    EXPECT_EQ(model.deleteEvent(b, false), QStringLiteral("Couldn't find the event."));
}

TEST_F(CalendarModelTest, PollingStartsAtLaunchOnlyOutsideIsolatedRuns)
{
    {
        CalendarModel isolated;
        EXPECT_FALSE(isolated.isPolling());
        // Switching off and on with access restarts the poll and refreshes at once.
        isolated.setEnabled(false);
        store().eventList = {storeEvent("a", "Standup", at(1, 15, 14))};
        isolated.setEnabled(true);
        EXPECT_TRUE(isolated.isPolling());
        EXPECT_EQ(isolated.events().size(), 1);
        const int writes = sim.defaults->standardSuite.writes;
        isolated.setEnabled(true);
        EXPECT_EQ(sim.defaults->standardSuite.writes, writes);
    }
    runOutsideIsolation();
    CalendarModel plain;
    EXPECT_TRUE(plain.isPolling());
    plain.setEnabled(false);
    EXPECT_FALSE(plain.isPolling());
    EXPECT_EQ(sim.defaults->standardSuite.values.value("calendar.enabled"), QJsonValue(false));
}

TEST_F(CalendarModelTest, AChangeInTheFoldersRefreshesOnlyWhileThePollRuns)
{
    CalendarModel model;
    ASSERT_FALSE(model.isPolling());
    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14))};
    store().changeUnderneath();
    EXPECT_TRUE(model.events().isEmpty());
    model.setEnabled(false);
    model.setEnabled(true); // starts the poll
    store().eventList << storeEvent("b", "Review", at(1, 15, 16));
    store().changeUnderneath();
    EXPECT_EQ(model.events().size(), 2);
}

TEST_F(CalendarModelTest, ThePollReadsAgainWhenTheWindowChangesByItselfOrAfterAMinute)
{
    CalendarModel model;
    EXPECT_EQ(model.nextPollMillisecondsForTesting(), std::nullopt);
    // Under way since 11:30 and ending 12:30; the next one starts 14:00. Now is 12:00.
    store().eventList = {storeEvent("a", "Standup", at(1, 15, 11, 30)),
                         storeEvent("b", "Review", at(1, 15, 14))};
    model.setEnabled(false);
    model.setEnabled(true);
    ASSERT_EQ(model.events().size(), 2);
    // A coarse timer may fire up to 5 % away from its interval.
    const auto near = [](std::optional<int> wait, int expected) {
        return wait && std::abs(*wait - expected) <= std::max(1000, expected / 20);
    };
    EXPECT_TRUE(
        near(model.nextPollMillisecondsForTesting(), CalendarModel::longestPollMilliseconds))
        << "a minute on while the event under way has half an hour to go";
    sim.clock->nowValue = at(1, 15, 12, 29).addSecs(30);
    model.refresh();
    EXPECT_TRUE(near(model.nextPollMillisecondsForTesting(),
                     30 * 1000 + CalendarModel::boundaryMarginMilliseconds))
        << "at the end of the event under way";

    sim.clock->nowValue = at(1, 15, 14);
    model.refresh();
    EXPECT_TRUE(
        near(model.nextPollMillisecondsForTesting(), CalendarModel::boundaryMarginMilliseconds))
        << "an event starting now is read just after its start";

    store().eventList.clear();
    store().changeUnderneath();
    EXPECT_TRUE(model.events().isEmpty()) << "a change in the folders reads at once";
    EXPECT_TRUE(
        near(model.nextPollMillisecondsForTesting(), CalendarModel::longestPollMilliseconds));

    model.setEnabled(false);
    EXPECT_EQ(model.nextPollMillisecondsForTesting(), std::nullopt);
}

// Where the store hears every change (folders on this machine), nothing but the window's own
// change is waited for: an event's start or end, or the next event coming into the window, and
// with none near, one read a day; never the minute's look.
TEST_F(CalendarModelTest, WhereTheStoreHearsEveryChangeOnlyTheWindowsOwnChangeIsWaitedFor)
{
    store().tellsEveryChange = true;
    constexpr qint64 hour = 3600 * 1000;
    constexpr qint64 margin = CalendarModel::boundaryMarginMilliseconds;
    struct Case {
        const char* what;
        QList<Platform::EventStoreEvent> events;
        qint64 expected;
    } const cases[] = {
        {"no event at all", {}, CalendarModel::beyondWindowMilliseconds},
        {"an event three hours away",
         {storeEvent("a", "Review", at(1, 15, 15))},
         3 * hour + margin},
        {"one under way until 12:30, one in three hours",
         {storeEvent("a", "Standup", at(1, 15, 11, 30)), storeEvent("b", "Review", at(1, 15, 15))},
         hour / 2 + margin},
        {"only one two hours past the window's end",
         {storeEvent("a", "Offsite", at(1, 29, 14))},
         2 * hour + margin},
        {"only one three weeks away",
         {storeEvent("a", "Trip", at(2, 5, 9))},
         CalendarModel::beyondWindowMilliseconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.clock->nowValue = at(1, 15, 12);
        store().eventList = c.events;
        CalendarModel model;
        model.setEnabled(false);
        model.setEnabled(true);
        const auto wait = model.nextPollMillisecondsForTesting();
        ASSERT_TRUE(wait);
        // A coarse timer may fire up to 5 % away from its interval.
        EXPECT_LE(std::abs(*wait - c.expected), std::max<qint64>(1000, c.expected / 20));
    }
    // When that time comes, the event past the window is read into it.
    sim.clock->nowValue = at(1, 15, 14).addMSecs(margin);
    store().eventList = {storeEvent("a", "Offsite", at(1, 29, 14))};
    CalendarModel model;
    model.setEnabled(false);
    model.setEnabled(true);
    ASSERT_EQ(model.events().size(), 1);
    EXPECT_EQ(model.events().first().title, QStringLiteral("Offsite"));
}

TEST_F(CalendarModelTest, AnAccessRequestIsAnsweredFromTheStatusInAnIsolatedRun)
{
    store().access = EventStoreAccess::notDetermined;
    CalendarModel model;
    bool answered = false;
    model.requestAccessIfNeeded([&] { answered = true; });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(model.accessGranted());
    EXPECT_EQ(store().requestCount, 0);
    EXPECT_EQ(SystemPrompt::stepAsideCount(), 1);

    runOutsideIsolation();
    CalendarModel asking;
    asking.requestAccessIfNeeded();
    EXPECT_TRUE(asking.accessGranted());
    EXPECT_TRUE(asking.isPolling());
    EXPECT_EQ(store().requestCount, 1);
    asking.requestAccessIfNeeded(); // held: no second prompt
    EXPECT_EQ(store().requestCount, 1);
}

TEST_F(CalendarModelTest, RootsAreTheDefaultFolderAndOnlyOutsideIsolationTheUsersOwn)
{
    sim.defaults->standardSuite.values.insert("calendar.folders",
                                              QJsonArray{"/home/me/.calendars", ""});
    {
        CalendarModel isolated;
        EXPECT_EQ(store().folders, (QStringList{dataDirectory() + "/Calendars"}));
    }
    runOutsideIsolation();
    CalendarModel model;
    const QString root = sim.paths->dataHome() + "/Tolvane/Calendars";
    EXPECT_EQ(store().folders, (QStringList{root, "/home/me/.calendars"}));
    model.setUserFolders({"/srv/cal/", "/srv/cal", root, " "});
    EXPECT_EQ(store().folders, (QStringList{root, "/srv/cal"}));
    EXPECT_EQ(sim.defaults->standardSuite.values.value("calendar.folders"),
              QJsonValue(QJsonArray{"/srv/cal"}));
}

TEST_F(CalendarModelTest, ACalendarShownForATestRunListsItsEventsWithoutTouchingTheSavedChoice)
{
    store().calendarList << calendar("home");
    store().eventList = {storeEvent("a", "Standup", at(1, 15, 14)),
                         storeEvent("b", "Dinner", at(1, 15, 19), 1, "home")};
    CalendarModel model;
    model.setCalendarEnabled(QStringLiteral("home"), false);
    const QByteArray saved = [&] {
        QFile file(cacheFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(saved.isEmpty());
    // A calendar made during the run is not in the saved choice either.
    store().calendarList << calendar("temporary");
    store().eventList << storeEvent("c", "Trip", at(1, 16, 9), 1, "temporary");
    model.refresh();
    ASSERT_EQ(model.events().size(), 1);

    model.showCalendarForTesting(QStringLiteral("temporary"), true);
    EXPECT_TRUE(model.isCalendarShown(QStringLiteral("temporary")));
    EXPECT_EQ(model.events().size(), 2);
    model.showCalendarForTesting(QStringLiteral("temporary"), false);
    EXPECT_EQ(model.events().size(), 1);
    QFile file(cacheFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
}
