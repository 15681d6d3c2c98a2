#include "Platform/linux/vdir/VdirEventStore.h"

#include "Support/CalendarFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <libical/ical.h>

using Platform::EventStoreEvent;
using Platform::EventStoreSpan;
using Platform::linux_backend::VdirEventStore;

namespace {

const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

QDateTime at(const QTimeZone& zone, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute), zone);
}

// A vdir with one calendar "Work" holding a weekly series with a skipped and a moved
// occurrence, an all-day event, an event in New York's zone, one in UTC and a broken file.
class VdirFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(folder.root + QStringLiteral("/.hidden"));
        folder.writeDecember();
        folder.write(
            QStringLiteral("call.ics"),
            CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:call\r\nSUMMARY:Call\r\n"
                                         "LOCATION:Phone\r\nDESCRIPTION:Agenda\r\n"
                                         "DTSTART;TZID=America/New_York:20271210T090000\r\n"
                                         "DURATION:PT45M\r\n"
                                         "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                                         "TRIGGER:-PT30M\r\nEND:VALARM\r\n"
                                         "END:VEVENT\r\n"));
        folder.write(
            QStringLiteral("utc.ics"),
            CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:utc\r\nSUMMARY:Deploy\r\n"
                                         "DTSTART:20271211T120000Z\r\nDTEND:20271211T130000Z\r\n"
                                         "END:VEVENT\r\n"));
        folder.write(QStringLiteral("notes.txt"), "not a calendar file");
        store.setFolders({folder.root});
    }

    QList<EventStoreEvent> december() const
    {
        return store.events(at(berlin, 12, 1, 0), at(berlin, 12, 31, 0));
    }

    QList<EventStoreEvent> titled(const QString& title) const
    {
        QList<EventStoreEvent> found;
        for (const auto& e : december()) {
            if (e.title == title)
                found << e;
        }
        return found;
    }

    CalendarFolder folder;
    VdirEventStore store{berlin};
};

} // namespace

TEST_F(VdirFixture, ReadsCalendarsFromTheFolders)
{
    const auto calendars = store.calendars();
    ASSERT_EQ(calendars.size(), 1);
    EXPECT_EQ(calendars.first().identifier, folder.work);
    EXPECT_EQ(calendars.first().title, QStringLiteral("Work"));
    EXPECT_EQ(calendars.first().colorHex, QStringLiteral("#0A84FF"));
    EXPECT_TRUE(calendars.first().allowsContentModifications);
    EXPECT_EQ(store.defaultCalendarForNewEvents(), folder.work);
}

TEST_F(VdirFixture, ExpandsSeriesWithSkippedAndMovedOccurrences)
{
    const auto standups = titled(QStringLiteral("Standup"));
    ASSERT_EQ(standups.size(), 3);
    EXPECT_EQ(standups.at(0).start, at(berlin, 12, 1, 10));
    EXPECT_EQ(standups.at(1).start, at(berlin, 12, 22, 10));
    EXPECT_EQ(standups.at(2).start, at(berlin, 12, 29, 10, 0));
    EXPECT_EQ(standups.at(2).end, at(berlin, 12, 29, 10, 30));
    for (const auto& s : standups) {
        EXPECT_EQ(s.identifier, folder.work + QStringLiteral("/standup.ics#standup"));
        ASSERT_EQ(s.recurrenceRules.size(), 1);
        EXPECT_EQ(s.recurrenceRules.first().occurrenceCount, 6);
        EXPECT_FALSE(s.isDetached);
    }
    const auto moved = titled(QStringLiteral("Standup (moved)"));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_TRUE(moved.first().isDetached);
    EXPECT_EQ(moved.first().start, at(berlin, 12, 15, 14));
    EXPECT_EQ(moved.first().occurrenceDate, at(berlin, 12, 15, 10));

    // A moved occurrence appears where it went, not where it came from.
    const auto morning = store.events(at(berlin, 12, 15, 9), at(berlin, 12, 15, 11));
    EXPECT_TRUE(morning.isEmpty());
}

// Windows read together list what each lists read alone: the files are looked at once for all
// of them, a file far from a window is passed over, and a series is expanded in each.
TEST_F(VdirFixture, WindowsReadTogetherListWhatEachListsAlone)
{
    const QList<Platform::EventStoreWindow> windows{
        {at(berlin, 12, 1, 0), at(berlin, 12, 8, 0)},
        {at(berlin, 12, 8, 0), at(berlin, 12, 15, 12)},
        {at(berlin, 12, 15, 12), at(berlin, 12, 31, 0)},
        {at(berlin, 11, 1, 0), at(berlin, 11, 30, 0)},
        {at(berlin, 12, 1, 0), at(berlin, 12, 31, 0)},
    };
    const auto together = store.eventsInWindows(windows);
    ASSERT_EQ(together.size(), windows.size());
    for (qsizetype i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(together[i], store.events(windows[i].first, windows[i].second));
    }
    EXPECT_EQ(together.last(), december());
    EXPECT_FALSE(together.last().isEmpty());
}

namespace {

QList<QDateTime> startsOf(const QList<EventStoreEvent>& events, const QString& title)
{
    QList<QDateTime> starts;
    for (const auto& e : events) {
        if (e.title == title)
            starts << e.start;
    }
    return starts;
}

} // namespace

// A series that ends is worked out once for every window after; what is read must still
// follow the file: a window asked for again after the series was edited on disk (fewer
// occurrences, one skipped, moved to the afternoon) lists the edited series, and a rule made
// endless is stepped through again.
TEST_F(VdirFixture, ASeriesThatEndsFollowsItsFileAcrossWindowsAndEdits)
{
    const auto series = [](const QByteArray& rule, const QByteArray& extra = {}) {
        return CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Review\r\n"
                                            "DTSTART;TZID=Europe/Berlin:20271102T090000\r\n"
                                            "DTEND;TZID=Europe/Berlin:20271102T093000\r\n"
                                            "RRULE:" +
                                            rule + "\r\n" + extra + "END:VEVENT\r\n");
    };
    const QString review = QStringLiteral("Review");
    const auto november = [&] {
        return startsOf(store.events(at(berlin, 11, 1, 0), at(berlin, 12, 1, 0)), review);
    };
    const auto decemberStarts = [&] { return startsOf(december(), review); };

    folder.write(QStringLiteral("review.ics"), series("FREQ=WEEKLY;COUNT=8"));
    EXPECT_EQ(november(),
              (QList<QDateTime>{at(berlin, 11, 2, 9), at(berlin, 11, 9, 9), at(berlin, 11, 16, 9),
                                at(berlin, 11, 23, 9), at(berlin, 11, 30, 9)}));
    EXPECT_EQ(decemberStarts(), (QList<QDateTime>{at(berlin, 12, 7, 9), at(berlin, 12, 14, 9),
                                                  at(berlin, 12, 21, 9)}));

    struct Edit {
        const char* what;
        QByteArray bytes;
        QList<QDateTime> december;
    };
    const Edit edits[] = {
        {"fewer occurrences", series("FREQ=WEEKLY;COUNT=6"), {at(berlin, 12, 7, 9)}},
        {"one skipped",
         series("FREQ=WEEKLY;COUNT=8", "EXDATE;TZID=Europe/Berlin:20271214T090000\r\n"),
         {at(berlin, 12, 7, 9), at(berlin, 12, 21, 9)}},
        {"an end date",
         series("FREQ=WEEKLY;UNTIL=20271215T000000Z"),
         {at(berlin, 12, 7, 9), at(berlin, 12, 14, 9)}},
        {"endless",
         series("FREQ=WEEKLY"),
         {at(berlin, 12, 7, 9), at(berlin, 12, 14, 9), at(berlin, 12, 21, 9),
          at(berlin, 12, 28, 9)}},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        folder.write(QStringLiteral("review.ics"), edit.bytes);
        EXPECT_EQ(decemberStarts(), edit.december);
        EXPECT_EQ(november().size(), 5);
    }
}

// A series with more occurrences than one window may list is read window by window, as an
// endless one is: each window gets its own occurrences, and a window wider than the limit
// gets the limit's worth from its own start.
TEST_F(VdirFixture, ASeriesLongerThanAWindowMayListIsReadWindowByWindow)
{
    folder.write(QStringLiteral("daily.ics"),
                 CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:daily\r\nSUMMARY:Daily\r\n"
                                              "DTSTART:20250101T080000Z\r\nDURATION:PT15M\r\n"
                                              "RRULE:FREQ=DAILY;COUNT=3000\r\nEND:VEVENT\r\n"));
    const QString daily = QStringLiteral("Daily");
    const QList<QDateTime> month = startsOf(december(), daily);
    ASSERT_EQ(month.size(), 30);
    EXPECT_EQ(month.first(), QDateTime(QDate(2027, 12, 1), QTime(8, 0), QTimeZone::utc()));
    const QDateTime from(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QList<QDateTime> years = startsOf(store.events(from, from.addYears(4)), daily);
    ASSERT_EQ(years.size(), VdirEventStore::maximumOccurrences);
    EXPECT_EQ(years.first(), from.addSecs(8 * 3600));
    EXPECT_EQ(years.last(), from.addDays(VdirEventStore::maximumOccurrences - 1).addSecs(8 * 3600));
}

// What a calendar folder's listing reads: ".ics" files whatever the case of the ending, and
// links to them; never a hidden file, a folder, a link to a folder or a link to nothing.
TEST_F(VdirFixture, AFoldersListingReadsEventFilesAndLinksToThemOnly)
{
    const auto event = [](const QByteArray& uid) {
        return CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + uid +
                                            "\r\nDTSTART:20271203T120000Z\r\n"
                                            "DTEND:20271203T130000Z\r\nEND:VEVENT\r\n");
    };
    folder.write(QStringLiteral("Shouting.ICS"), event("shouting"));
    folder.write(QStringLiteral(".hidden.ics"), event("hidden"));
    QDir().mkpath(folder.work + QStringLiteral("/folder.ics"));
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("linked.ics"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(event("linked"));
    }
    ASSERT_TRUE(QFile::link(target, folder.work + QStringLiteral("/linked.ics")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder.work + QStringLiteral("/away.ics")));
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("gone")),
                            folder.work + QStringLiteral("/dangling.ics")));

    QStringList titles;
    for (const auto& e : store.events(at(berlin, 12, 3, 0), at(berlin, 12, 4, 0)))
        titles << e.title;
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("linked"), QStringLiteral("shouting")}));
}

TEST_F(VdirFixture, ReadsZonesAllDayEventsAndDetails)
{
    const auto call = titled(QStringLiteral("Call"));
    ASSERT_EQ(call.size(), 1);
    const QTimeZone newYork(QByteArrayLiteral("America/New_York"));
    EXPECT_EQ(call.first().start, QDateTime(QDate(2027, 12, 10), QTime(9, 0), newYork));
    EXPECT_EQ(call.first().start.secsTo(call.first().end), 45 * 60);
    EXPECT_EQ(call.first().location, QStringLiteral("Phone"));
    EXPECT_EQ(call.first().notes, QStringLiteral("Agenda"));
    ASSERT_EQ(call.first().alarms.size(), 1);
    EXPECT_EQ(call.first().alarms.first().relativeOffset, -1800.0);

    const auto deploy = titled(QStringLiteral("Deploy"));
    ASSERT_EQ(deploy.size(), 1);
    EXPECT_EQ(deploy.first().start, QDateTime(QDate(2027, 12, 11), QTime(12, 0), QTimeZone::utc()));

    const auto holiday = titled(QStringLiteral("Holiday"));
    ASSERT_EQ(holiday.size(), 1);
    EXPECT_TRUE(holiday.first().isAllDay);
    EXPECT_EQ(holiday.first().start, at(berlin, 12, 24, 0));
    EXPECT_EQ(holiday.first().end, at(berlin, 12, 27, 0));
}

TEST_F(VdirFixture, SavesANewEventInAFileOfItsOwnAndTouchesNothingElse)
{
    const auto before = folder.snapshot();
    EventStoreEvent event;
    event.title = QStringLiteral("Dentist");
    event.start = at(berlin, 12, 20, 15);
    event.end = at(berlin, 12, 20, 16);
    event.location = QStringLiteral("Main St");
    event.alarms = {Platform::EventStoreAlarm{-900.0, std::nullopt}};
    ASSERT_EQ(store.save(event, EventStoreSpan::thisEvent), std::nullopt);

    const QStringList changed = folder.changedSince(before);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed.first().endsWith(QStringLiteral(".ics")));
    EXPECT_FALSE(changed.first().startsWith(QLatin1Char('.')));

    // Another reader of the format sees the same event.
    const QByteArray written = folder.read(changed.first());
    icalcomponent* parsed = icalparser_parse_string(written.constData());
    ASSERT_NE(parsed, nullptr);
    icalcomponent* vevent = icalcomponent_get_first_component(parsed, ICAL_VEVENT_COMPONENT);
    ASSERT_NE(vevent, nullptr);
    EXPECT_STREQ(icalcomponent_get_summary(vevent), "Dentist");
    EXPECT_NE(icalcomponent_get_first_component(parsed, ICAL_VTIMEZONE_COMPONENT), nullptr);
    icalcomponent_free(parsed);

    const auto dentist = titled(QStringLiteral("Dentist"));
    ASSERT_EQ(dentist.size(), 1);
    EXPECT_EQ(dentist.first().start, event.start);
    EXPECT_EQ(dentist.first().end, event.end);
    EXPECT_EQ(dentist.first().location, QStringLiteral("Main St"));
    ASSERT_EQ(dentist.first().alarms.size(), 1);
    EXPECT_EQ(dentist.first().alarms.first().relativeOffset, -900.0);
}

TEST_F(VdirFixture, EditsOneOccurrenceAsAnOverride)
{
    const auto before = folder.snapshot();
    EventStoreEvent occurrence = titled(QStringLiteral("Standup")).at(1); // 22 December
    occurrence.title = QStringLiteral("Standup (long)");
    occurrence.end = at(berlin, 12, 22, 11);
    ASSERT_EQ(store.save(occurrence, EventStoreSpan::thisEvent), std::nullopt);
    EXPECT_EQ(folder.changedSince(before), QStringList{QStringLiteral("standup.ics")});

    EXPECT_EQ(titled(QStringLiteral("Standup")).size(), 2);
    const auto edited = titled(QStringLiteral("Standup (long)"));
    ASSERT_EQ(edited.size(), 1);
    EXPECT_TRUE(edited.first().isDetached);
    EXPECT_EQ(edited.first().end, at(berlin, 12, 22, 11));

    // Editing it again changes that same override, not a new one.
    auto again = edited.first();
    again.title = QStringLiteral("Standup (longer)");
    ASSERT_EQ(store.save(again, EventStoreSpan::thisEvent), std::nullopt);
    EXPECT_TRUE(titled(QStringLiteral("Standup (long)")).isEmpty());
    EXPECT_EQ(titled(QStringLiteral("Standup (longer)")).size(), 1);
}

TEST_F(VdirFixture, SplitsASeriesForThisAndLaterOccurrences)
{
    EventStoreEvent occurrence = titled(QStringLiteral("Standup")).at(1); // 22 December
    occurrence.title = QStringLiteral("Sync");
    ASSERT_EQ(store.save(occurrence, EventStoreSpan::futureEvents), std::nullopt);

    const auto old = titled(QStringLiteral("Standup"));
    ASSERT_EQ(old.size(), 1);
    EXPECT_EQ(old.first().start, at(berlin, 12, 1, 10));
    EXPECT_EQ(titled(QStringLiteral("Standup (moved)")).size(), 1);
    const auto sync = titled(QStringLiteral("Sync"));
    ASSERT_EQ(sync.size(), 2);
    EXPECT_EQ(sync.at(0).start, at(berlin, 12, 22, 10));
    EXPECT_EQ(sync.at(1).start, at(berlin, 12, 29, 10));
    EXPECT_NE(sync.first().identifier, old.first().identifier);
}

TEST_F(VdirFixture, RemovesOccurrencesAndSeries)
{
    // One occurrence: an exception date in the series' file.
    ASSERT_EQ(store.remove(titled(QStringLiteral("Standup")).at(2), EventStoreSpan::thisEvent),
              std::nullopt);
    EXPECT_EQ(titled(QStringLiteral("Standup")).size(), 2);
    // This and later ones.
    ASSERT_EQ(store.remove(titled(QStringLiteral("Standup")).at(1), EventStoreSpan::futureEvents),
              std::nullopt);
    EXPECT_EQ(titled(QStringLiteral("Standup")).size(), 1);
    // The occurrence moved on the 15th came before the cut and stays.
    EXPECT_EQ(titled(QStringLiteral("Standup (moved)")).size(), 1);
    // From the first: the file goes.
    ASSERT_EQ(store.remove(titled(QStringLiteral("Standup")).at(0), EventStoreSpan::futureEvents),
              std::nullopt);
    EXPECT_FALSE(QFile::exists(folder.work + QStringLiteral("/standup.ics")));
    // A single event's file goes too.
    ASSERT_EQ(store.remove(titled(QStringLiteral("Deploy")).at(0), EventStoreSpan::thisEvent),
              std::nullopt);
    EXPECT_FALSE(QFile::exists(folder.work + QStringLiteral("/utc.ics")));
    EXPECT_EQ(folder.read(QStringLiteral("broken.ics")),
              QByteArray("BEGIN:VCALENDAR\r\nthis is not"));
}

TEST_F(VdirFixture, RefusesToRewriteAFileThatHoldsOtherEvents)
{
    const QByteArray shared = CalendarFolder::calendarFile(
        "BEGIN:VEVENT\r\nUID:a\r\nSUMMARY:First\r\nDTSTART:20271212T100000Z\r\n"
        "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:b\r\nSUMMARY:Second\r\n"
        "DTSTART:20271213T100000Z\r\nEND:VEVENT\r\n");
    folder.write(QStringLiteral("shared.ics"), shared);
    auto first = titled(QStringLiteral("First"));
    ASSERT_EQ(first.size(), 1);
    first.first().title = QStringLiteral("Changed");
    EXPECT_TRUE(store.save(first.first(), EventStoreSpan::thisEvent).has_value());
    EXPECT_TRUE(store.remove(first.first(), EventStoreSpan::thisEvent).has_value());
    EXPECT_EQ(folder.read(QStringLiteral("shared.ics")), shared);
}

TEST_F(VdirFixture, AFileChangedOnDiskIsReadAgainAndAGoneEventIsReported)
{
    auto deploy = titled(QStringLiteral("Deploy")).at(0);
    folder.write(
        QStringLiteral("utc.ics"),
        CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:utc\r\nSUMMARY:Deploy later\r\n"
                                     "DTSTART:20271211T150000Z\r\nDTEND:20271211T160000Z\r\n"
                                     "END:VEVENT\r\n"));
    EXPECT_EQ(titled(QStringLiteral("Deploy later")).size(), 1);

    // The write starts from the file as it is now.
    deploy.notes = QStringLiteral("Checklist");
    deploy.title = QStringLiteral("Deploy later");
    ASSERT_EQ(store.save(deploy, EventStoreSpan::thisEvent), std::nullopt);
    EXPECT_EQ(titled(QStringLiteral("Deploy later")).first().notes, QStringLiteral("Checklist"));

    QFile::remove(folder.work + QStringLiteral("/utc.ics"));
    EXPECT_EQ(store.save(deploy, EventStoreSpan::thisEvent),
              Platform::EventStoreWriteError{Platform::EventStoreWriteError::Kind::gone});
}

namespace {

struct FileFacts {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    bool isLink = false;
};

FileFacts factsOf(const QString& path)
{
    FileFacts facts;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0)
        facts.isLink = S_ISLNK(info.st_mode);
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        facts.mode = info.st_mode & 07777;
        facts.owner = info.st_uid;
        facts.group = info.st_gid;
    }
    return facts;
}

QStringList hiddenEntries(const QString& folder)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^\\.")));
}

} // namespace

// An edit replaces the event's bytes and nothing else about the file: a private file stays
// private, a link stays a link to the same file (whose folder takes the temporary), a file
// nobody may write is refused and left whole.
TEST_F(VdirFixture, AnEditKeepsTheFilesModeOwnerAndLinkAndRefusesAReadOnlyOne)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("deploy-real.ics"));
    const QString path = folder.work + QStringLiteral("/utc.ics");
    struct Case {
        const char* what;
        std::function<void()> prepare;
        mode_t mode;
        bool linked;
        bool refused;
    };
    const Case cases[] = {
        {"a private file", [&] { ::chmod(QFile::encodeName(path).constData(), 0600); }, 0600, false,
         false},
        {"a group-shared file", [&] { ::chmod(QFile::encodeName(path).constData(), 0664); }, 0664,
         false, false},
        {"a link to a file elsewhere",
         [&] {
             QFile::rename(path, target);
             ::chmod(QFile::encodeName(target).constData(), 0640);
             QFile::link(target, path);
         },
         0640, true, false},
        {"a read-only file", [&] { ::chmod(QFile::encodeName(path).constData(), 0444); }, 0444,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        QFile::remove(target);
        folder.write(QStringLiteral("utc.ics"),
                     CalendarFolder::calendarFile(
                         "BEGIN:VEVENT\r\nUID:utc\r\nSUMMARY:Deploy\r\n"
                         "DTSTART:20271211T120000Z\r\nDTEND:20271211T130000Z\r\nEND:VEVENT\r\n"));
        c.prepare();
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();

        auto deploy = titled(QStringLiteral("Deploy"));
        ASSERT_EQ(deploy.size(), 1);
        deploy.first().title = QStringLiteral("Deploy again");
        const auto error = store.save(deploy.first(), EventStoreSpan::thisEvent);

        const FileFacts after = factsOf(path);
        EXPECT_EQ(after.mode, c.mode);
        EXPECT_EQ(after.isLink, c.linked);
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        if (c.refused) {
            ASSERT_TRUE(error.has_value());
            EXPECT_EQ(error->kind, Platform::EventStoreWriteError::Kind::readOnly);
            EXPECT_EQ(bytes, before);
        } else {
            EXPECT_EQ(error, std::nullopt);
            EXPECT_TRUE(bytes.contains("SUMMARY:Deploy again"));
        }
        if (c.linked) {
            EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
        }
        EXPECT_TRUE(hiddenEntries(folder.work).filter(QStringLiteral(".tmp")).isEmpty());
        EXPECT_TRUE(hiddenEntries(elsewhere.path()).isEmpty());
        ::chmod(QFile::encodeName(path).constData(), 0644);
    }
}

TEST_F(VdirFixture, AnEditKeepsTheFilesOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can hand a file to another owner";
    const QString path = folder.work + QStringLiteral("/utc.ics");
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    auto deploy = titled(QStringLiteral("Deploy")).at(0);
    deploy.title = QStringLiteral("Deploy again");
    ASSERT_EQ(store.save(deploy, EventStoreSpan::thisEvent), std::nullopt);
    const FileFacts after = factsOf(path);
    EXPECT_EQ(after.owner, uid_t(65534));
    EXPECT_EQ(after.group, gid_t(65534));
    EXPECT_TRUE(folder.read(QStringLiteral("utc.ics")).contains("SUMMARY:Deploy again"));
}

// A link planted under a temporary's name is never written through, and what killed writes
// left behind (under the old fixed names and the random ones) goes at the next save there.
TEST_F(VdirFixture, TemporariesAreNeverFollowedAndLeftoversAreCleared)
{
    QTemporaryDir outside;
    const QString victim = outside.filePath(QStringLiteral("victim"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    QFile::link(victim, folder.work + QStringLiteral("/.utc.ics.tmp"));
    folder.write(QStringLiteral(".call.ics.tmp"), "half an old write");
    folder.write(QStringLiteral(".standup.ics.3f9a0c1d2e.tmp"), "half a newer write");
    folder.write(QStringLiteral(".displayname.77.tmp"), "Wo");
    folder.write(QStringLiteral(".notes.txt.tmp"), "not ours");
    folder.write(QStringLiteral(".hidden.ics"), "not a temporary");

    auto deploy = titled(QStringLiteral("Deploy")).at(0);
    deploy.title = QStringLiteral("Deploy again");
    ASSERT_EQ(store.save(deploy, EventStoreSpan::thisEvent), std::nullopt);

    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
    EXPECT_FALSE(factsOf(folder.work + QStringLiteral("/utc.ics")).isLink);
    EXPECT_TRUE(folder.read(QStringLiteral("utc.ics")).contains("SUMMARY:Deploy again"));
    EXPECT_EQ(hiddenEntries(folder.work),
              (QStringList{QStringLiteral(".hidden.ics"), QStringLiteral(".notes.txt.tmp")}));
}

// What a series gives beyond its rule: an override that changes its own and every later
// occurrence, extra dates that come with their own length.
TEST_F(VdirFixture, LaterOccurrencesFollowAThisAndFutureOverrideAndPeriodsKeepTheirLength)
{
    folder.write(QStringLiteral("review.ics"),
                 CalendarFolder::calendarFile(
                     "BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Review\r\n"
                     "DTSTART;TZID=Europe/Berlin:20271202T090000\r\n"
                     "DTEND;TZID=Europe/Berlin:20271202T100000\r\n"
                     "RRULE:FREQ=WEEKLY;COUNT=4\r\n"
                     "END:VEVENT\r\n"
                     "BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Review (afternoons)\r\n"
                     "RECURRENCE-ID;RANGE=THISANDFUTURE;TZID=Europe/Berlin:20271209T090000\r\n"
                     "DTSTART;TZID=Europe/Berlin:20271209T140000\r\n"
                     "DTEND;TZID=Europe/Berlin:20271209T153000\r\n"
                     "END:VEVENT\r\n"));
    folder.write(
        QStringLiteral("visits.ics"),
        CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:visits\r\nSUMMARY:Visit\r\n"
                                     "DTSTART;TZID=Europe/Berlin:20271203T080000\r\n"
                                     "DTEND;TZID=Europe/Berlin:20271203T083000\r\n"
                                     "RDATE;VALUE=PERIOD:20271206T120000Z/20271206T150000Z,"
                                     "20271207T120000Z/PT45M\r\n"
                                     "RDATE;TZID=Europe/Berlin:20271208T080000\r\n"
                                     "END:VEVENT\r\n"));
    struct Expected {
        const char* title;
        QDateTime start;
        QDateTime end;
        QDateTime occurrence;
    };
    const QTimeZone utc = QTimeZone::utc();
    const Expected expected[] = {
        {"Review", at(berlin, 12, 2, 9), at(berlin, 12, 2, 10), at(berlin, 12, 2, 9)},
        {"Review (afternoons)", at(berlin, 12, 9, 14), at(berlin, 12, 9, 15, 30),
         at(berlin, 12, 9, 9)},
        {"Review (afternoons)", at(berlin, 12, 16, 14), at(berlin, 12, 16, 15, 30),
         at(berlin, 12, 16, 9)},
        {"Review (afternoons)", at(berlin, 12, 23, 14), at(berlin, 12, 23, 15, 30),
         at(berlin, 12, 23, 9)},
        {"Visit", at(berlin, 12, 3, 8), at(berlin, 12, 3, 8, 30), at(berlin, 12, 3, 8)},
        {"Visit", at(utc, 12, 6, 12), at(utc, 12, 6, 15), at(utc, 12, 6, 12)},
        {"Visit", at(utc, 12, 7, 12), at(utc, 12, 7, 12, 45), at(utc, 12, 7, 12)},
        {"Visit", at(berlin, 12, 8, 8), at(berlin, 12, 8, 8, 30), at(berlin, 12, 8, 8)},
    };
    QList<EventStoreEvent> read;
    for (const auto& e : december()) {
        if (e.title.startsWith(QStringLiteral("Review")) || e.title == QStringLiteral("Visit"))
            read << e;
    }
    std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) {
        return a.title.left(3) != b.title.left(3) ? a.title < b.title : a.start < b.start;
    });
    ASSERT_EQ(read.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(read[i].start, expected[i].start);
        EXPECT_EQ(read[i].end, expected[i].end);
        EXPECT_EQ(read[i].occurrenceDate, expected[i].occurrence);
        EXPECT_EQ(read[i].isDetached, read[i].title != QStringLiteral("Review") &&
                                          read[i].title != QStringLiteral("Visit"));
    }
    // Only the occurrences that moved into the window are read for it.
    const auto afternoon = store.events(at(berlin, 12, 16, 13), at(berlin, 12, 16, 16));
    ASSERT_EQ(afternoon.size(), 1);
    EXPECT_EQ(afternoon.first().title, QStringLiteral("Review (afternoons)"));
    EXPECT_TRUE(store.events(at(berlin, 12, 16, 8), at(berlin, 12, 16, 11)).isEmpty());
}

TEST_F(VdirFixture, RulesFinerThanADayReadAsWhatTheyAreAndEndlessOnesStayBounded)
{
    struct Case {
        const char* rule;
        Platform::EventStoreFrequency frequency;
        int interval;
    };
    const Case cases[] = {
        {"FREQ=HOURLY;INTERVAL=2", Platform::EventStoreFrequency::hourly, 2},
        {"FREQ=MINUTELY;INTERVAL=15", Platform::EventStoreFrequency::minutely, 15},
        {"FREQ=SECONDLY", Platform::EventStoreFrequency::secondly, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // Begun years before the window and never ending.
        folder.write(
            QStringLiteral("often.ics"),
            CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:often\r\nSUMMARY:Often\r\n"
                                         "DTSTART:20200101T000000Z\r\nDURATION:PT1S\r\nRRULE:" +
                                         QByteArray(c.rule) + "\r\nEND:VEVENT\r\n"));
        const QDateTime from(QDate(2027, 12, 6), QTime(0, 0), QTimeZone::utc());
        const QDateTime to = from.addDays(1);
        QList<EventStoreEvent> often;
        for (const auto& e : store.events(from, to)) {
            if (e.title == QStringLiteral("Often"))
                often << e;
        }
        const qint64 step =
            qint64(c.interval) * (c.frequency == Platform::EventStoreFrequency::hourly     ? 3600
                                  : c.frequency == Platform::EventStoreFrequency::minutely ? 60
                                                                                           : 1);
        const qsizetype whole = qsizetype(86400 / step);
        ASSERT_EQ(often.size(), std::min<qsizetype>(whole, VdirEventStore::maximumOccurrences));
        EXPECT_EQ(often.first().start, from);
        EXPECT_EQ(often.at(1).start, from.addSecs(step));
        ASSERT_EQ(often.first().recurrenceRules.size(), 1);
        EXPECT_EQ(often.first().recurrenceRules.first().frequency, c.frequency);
        EXPECT_EQ(often.first().recurrenceRules.first().interval, c.interval);
    }
}

namespace {

// Every zone a file names is its plain IANA name, defined in the same file.
void expectPlainZoneNames(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes).remove(QStringLiteral("\r\n "));
    QSet<QString> defined;
    static const QRegularExpression definition(QStringLiteral("(?m)^TZID:(.*)\r?$"));
    for (auto it = definition.globalMatch(text); it.hasNext();)
        defined.insert(it.next().captured(1).trimmed());
    static const QRegularExpression named(QStringLiteral(";TZID=([^:;]*)[:;]"));
    int uses = 0;
    for (auto it = named.globalMatch(text); it.hasNext(); ++uses) {
        const QString zone = it.next().captured(1);
        EXPECT_FALSE(zone.startsWith(QLatin1Char('/'))) << zone.toStdString();
        EXPECT_TRUE(QTimeZone::isTimeZoneIdAvailable(zone.toUtf8())) << zone.toStdString();
        EXPECT_TRUE(defined.contains(zone)) << zone.toStdString() << " has no definition";
    }
    EXPECT_GT(uses, 0);
    for (const QString& zone : defined)
        EXPECT_FALSE(zone.startsWith(QLatin1Char('/'))) << zone.toStdString();
}

// A zone whose one rule is stepped every second since 1601: libical would work out every one of
// its changes up to the year asked for.
QByteArray hostileZone(const QByteArray& tzid, const QByteArray& rule)
{
    return "BEGIN:VTIMEZONE\r\nTZID:" + tzid +
           "\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nRRULE:" + rule +
           "\r\nTZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
}

QByteArray eventIn(const QByteArray& tzid, const QByteArray& uid, const QByteArray& start)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + uid + "\r\nDTSTART;TZID=" + tzid + ":" +
           start + "\r\nDURATION:PT1H\r\nEND:VEVENT\r\n";
}

} // namespace

// Other calendar programs find a zone by its IANA name: new, edited and moved events and a
// series with a changed and a removed occurrence all name it so, with its definition beside
// it; a file written with the library's prefixed name reads as before and is renamed on its
// next write.
TEST_F(VdirFixture, WritesZonesUnderTheirPlainNames)
{
    EventStoreEvent single;
    single.title = QStringLiteral("Dentist");
    single.start = at(berlin, 12, 20, 15);
    single.end = at(berlin, 12, 20, 16);
    ASSERT_EQ(store.save(single, EventStoreSpan::thisEvent), std::nullopt);
    EventStoreEvent series;
    series.title = QStringLiteral("Yoga");
    series.start = at(berlin, 12, 2, 18);
    series.end = at(berlin, 12, 2, 19);
    series.recurrenceRules = {
        Platform::EventStoreRecurrenceRule{Platform::EventStoreFrequency::weekly, 1, std::nullopt}};
    ASSERT_EQ(store.save(series, EventStoreSpan::thisEvent), std::nullopt);

    auto dentist = titled(QStringLiteral("Dentist")).at(0);
    dentist.title = QStringLiteral("Dentist (edited)");
    dentist.start = at(berlin, 12, 21, 9); // moved to the next morning
    dentist.end = at(berlin, 12, 21, 10);
    ASSERT_EQ(store.save(dentist, EventStoreSpan::thisEvent), std::nullopt);
    const auto yogaOn = [this](int day) {
        for (const EventStoreEvent& e : titled(QStringLiteral("Yoga"))) {
            if (e.start.date() == QDate(2027, 12, day))
                return e;
        }
        ADD_FAILURE() << "no Yoga on " << day << " December";
        return EventStoreEvent{};
    };
    auto changed = yogaOn(9);
    changed.start = changed.start.addSecs(3600);
    changed.end = changed.end.addSecs(3600);
    ASSERT_EQ(store.save(changed, EventStoreSpan::thisEvent), std::nullopt);
    ASSERT_EQ(store.remove(yogaOn(16), EventStoreSpan::thisEvent), std::nullopt);

    for (const QString& title : {QStringLiteral("Dentist (edited)"), QStringLiteral("Yoga")}) {
        SCOPED_TRACE(title.toStdString());
        const auto found = titled(title);
        ASSERT_FALSE(found.isEmpty());
        const auto path = store.filePath(found.first().identifier);
        ASSERT_TRUE(path.has_value());
        QFile file(*path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        expectPlainZoneNames(file.readAll());
    }
    QList<QDateTime> yoga;
    for (const EventStoreEvent& e : titled(QStringLiteral("Yoga")))
        yoga << e.start;
    std::sort(yoga.begin(), yoga.end());
    // The 9th an hour later, the 16th removed.
    EXPECT_EQ(yoga, (QList<QDateTime>{at(berlin, 12, 2, 18), at(berlin, 12, 9, 19),
                                      at(berlin, 12, 23, 18), at(berlin, 12, 30, 18)}));
    EXPECT_EQ(titled(QStringLiteral("Dentist (edited)")).at(0).start, at(berlin, 12, 21, 9));

    // A file of the earlier form, the zone named with the library's prefix.
    icaltimezone* builtin = icaltimezone_get_builtin_timezone("Europe/Berlin");
    ASSERT_NE(builtin, nullptr);
    char* definition = icalcomponent_as_ical_string_r(icaltimezone_get_component(builtin));
    const QByteArray prefixed = QByteArray(icaltimezone_get_tzid(builtin));
    ASSERT_TRUE(prefixed.startsWith('/'));
    folder.write(QStringLiteral("earlier.ics"),
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tolvane//Calendar//EN\r\n" +
                     QByteArray(definition) +
                     "BEGIN:VEVENT\r\nUID:earlier\r\nSUMMARY:Earlier\r\nDTSTART;TZID=" + prefixed +
                     ":20271203T080000\r\nDTEND;TZID=" + prefixed +
                     ":20271203T090000\r\nRRULE:FREQ=WEEKLY;COUNT=3\r\nEND:VEVENT\r\n"
                     "END:VCALENDAR\r\n");
    std::free(definition);
    auto earlier = titled(QStringLiteral("Earlier"));
    ASSERT_EQ(earlier.size(), 3);
    EXPECT_EQ(earlier.at(0).start, at(berlin, 12, 3, 8));
    for (const EventStoreEvent& e : earlier) {
        if (e.start == at(berlin, 12, 10, 8)) {
            ASSERT_EQ(store.remove(e, EventStoreSpan::thisEvent), std::nullopt);
        }
    }
    QList<QDateTime> left;
    for (const EventStoreEvent& e : titled(QStringLiteral("Earlier")))
        left << e.start;
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (QList<QDateTime>{at(berlin, 12, 3, 8), at(berlin, 12, 17, 8)}));
    expectPlainZoneNames(folder.read(QStringLiteral("earlier.ics")));
}

TEST_F(VdirFixture, AZoneThatChangesTooOftenIsReadInItsNamedZoneOrUtcAndSaid)
{
    struct Case {
        const char* what;
        QByteArray tzid;
        QByteArray rule;
        QDateTime expected;
        bool readInUtc;
    };
    const Case cases[] = {
        {"a made-up zone every second", "Hostile/Second", "FREQ=SECONDLY",
         QDateTime(QDate(2027, 12, 15), QTime(12, 0), QTimeZone::utc()), true},
        {"a real name every minute", "Europe/Berlin", "FREQ=MINUTELY;INTERVAL=7",
         at(berlin, 12, 15, 12), false},
        {"a yearly rule that steps every second through its parts", "Hostile/Parts",
         "FREQ=YEARLY;BYMONTH=1;BYDAY=MO,TU,WE,TH,FR,SA,SU;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12;"
         "BYMINUTE=0,10,20,30,40,50",
         QDateTime(QDate(2027, 12, 15), QTime(12, 0), QTimeZone::utc()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write(QStringLiteral("hostile.ics"),
                     CalendarFolder::calendarFile(hostileZone(c.tzid, c.rule) +
                                                  eventIn(c.tzid, "Hostile", "20271215T120000")));
        QList<EventStoreEvent> hostile;
        for (const auto& e : december()) {
            if (e.title == QStringLiteral("Hostile"))
                hostile << e;
        }
        ASSERT_EQ(hostile.size(), 1);
        EXPECT_EQ(hostile.first().start, c.expected);
        // The events beside it are read as ever.
        EXPECT_EQ(titled(QStringLiteral("Deploy")).size(), 1);
        using Notice = Platform::EventStoreReadNotice;
        const QList<Notice> notices = store.readNotices();
        ASSERT_EQ(notices.size(), 1);
        EXPECT_EQ(notices.first(), (Notice{Notice::Kind::costlyZones,
                                           QStringLiteral("hostile.ics"),
                                           1,
                                           0,
                                           {{QString::fromUtf8(c.tzid), c.readInUtc}}}));
    }

    // A real zone's yearly rules from 1601 are kept: its own offset is used, and nothing is said.
    folder.write(QStringLiteral("hostile.ics"),
                 CalendarFolder::calendarFile(
                     "BEGIN:VTIMEZONE\r\nTZID:Own/Zone\r\nBEGIN:STANDARD\r\n"
                     "DTSTART:16011028T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
                     "TZOFFSETFROM:+0600\r\nTZOFFSETTO:+0500\r\nEND:STANDARD\r\nBEGIN:DAYLIGHT\r\n"
                     "DTSTART:16010325T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
                     "TZOFFSETFROM:+0500\r\nTZOFFSETTO:+0600\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n" +
                     eventIn("Own/Zone", "Hostile", "20271215T120000")));
    const auto own = titled(QStringLiteral("Hostile"));
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own.first().start, QDateTime(QDate(2027, 12, 15), QTime(7, 0), QTimeZone::utc()));
    EXPECT_TRUE(store.readNotices().isEmpty());
}

TEST_F(VdirFixture, AFileOverItsTimeBudgetIsSkippedAndSaidWhileTheOthersShow)
{
    using Platform::linux_backend::VdirParsedFiles;
    // An endless rule every second walks thousands of steps each query: a budget far below
    // that leaves it out, while the single events beside it take no steps at all.
    folder.write(QStringLiteral("costly.ics"),
                 CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:costly\r\nSUMMARY:Costly\r\n"
                                              "DTSTART:20271201T000000Z\r\nDURATION:PT1S\r\n"
                                              "RRULE:FREQ=SECONDLY;BYSECOND=0\r\nEND:VEVENT\r\n"));
    const auto titles = [&] {
        QStringList list;
        for (const auto& e : december())
            list << e.title;
        return list;
    };
    using Notice = Platform::EventStoreReadNotice;
    const auto saidOfCostly = [&] {
        QList<Notice> said = store.readNotices();
        said.removeIf([](const Notice& n) { return n.name != QStringLiteral("costly.ics"); });
        return said;
    };
    VdirParsedFiles::setBudgetNanosecondsForTesting(1000);
    const QStringList tight = titles();
    VdirParsedFiles::setBudgetNanosecondsForTesting(VdirParsedFiles::defaultBudgetNanoseconds);
    EXPECT_FALSE(tight.contains(QStringLiteral("Costly")));
    EXPECT_TRUE(tight.contains(QStringLiteral("Deploy")));
    EXPECT_TRUE(tight.contains(QStringLiteral("Call")));
    EXPECT_EQ(saidOfCostly(),
              (QList<Notice>{{Notice::Kind::tooSlow, QStringLiteral("costly.ics")}}));
    // Skipped until it changes, whatever the budget is now.
    EXPECT_FALSE(titles().contains(QStringLiteral("Costly")));
    EXPECT_EQ(saidOfCostly().size(), 1);
    folder.write(QStringLiteral("costly.ics"),
                 CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:costly\r\nSUMMARY:Costly\r\n"
                                              "DTSTART:20271202T000000Z\r\nDURATION:PT1H\r\n"
                                              "END:VEVENT\r\n"));
    EXPECT_TRUE(titles().contains(QStringLiteral("Costly")));
    EXPECT_TRUE(saidOfCostly().isEmpty());
}

TEST_F(VdirFixture, AFifoInACalendarFolderIsNeverOpened)
{
    // Named like the folder's settings and like an event file: none of them may block a read.
    for (const char* name : {"color", "displayname", "fifo.ics"}) {
        SCOPED_TRACE(name);
        const QString path = folder.work + QLatin1Char('/') + QLatin1String(name);
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const auto calendars = store.calendars();
        ASSERT_EQ(calendars.size(), 1);
        EXPECT_EQ(calendars.first().title, QLatin1String(name) == QLatin1String("displayname")
                                               ? QStringLiteral("work")
                                               : QStringLiteral("Work"));
        EXPECT_EQ(titled(QStringLiteral("Deploy")).size(), 1);
        QFile::remove(path);
        if (QLatin1String(name) == QLatin1String("displayname"))
            folder.write(QStringLiteral("displayname"), "Work\n");
    }
}

// A calendar folder made while the store is watched, one filled after it was made and a file
// edited in place tell the store so at once, so no look on a timer is needed: a root that is not
// there yet, and a calendar made in a root that is. What else is written beside a root still to
// come (the app's other files in its data folder) is no calendar's change.
TEST(VdirWatch, AFolderMadeFilledOrEditedInPlaceWhileWatchedTellsOfItsChange)
{
    for (const bool rootThere : {false, true}) {
        SCOPED_TRACE(rootThere ? "a calendar made in the root" : "the root made later");
        QTemporaryDir scratch;
        const QString root = scratch.filePath(QStringLiteral("data/Tolvane/Calendars"));
        if (rootThere)
            QDir().mkpath(root);
        VdirEventStore store{berlin};
        store.setFolders({root});
        int told = 0;
        store.setChangeHandler([&told] { ++told; });
        // A change is told within the watch's settling time (half a second) and a little more.
        const auto toldWithin = [&told](int before, int tries = 400) {
            for (int i = 0; i < tries && told == before; ++i) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(5);
            }
            return told > before;
        };
        EXPECT_TRUE(store.seesEveryChange());
        if (!rootThere) {
            QFile beside(scratch.filePath(QStringLiteral("clipboard.sqlite")));
            ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
            beside.write("rows");
            beside.close();
            EXPECT_FALSE(toldWithin(0, 150)) << "a file beside the folder still to come";
        }
        const QString team = root + QStringLiteral("/team");
        QDir().mkpath(team);
        ASSERT_TRUE(toldWithin(0)) << "the folder's making";
        const int before = told;
        QFile file(team + QStringLiteral("/khal.ics"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:k\r\nSUMMARY:Khal\r\n"
                                                "DTSTART:20271210T090000Z\r\n"
                                                "DURATION:PT1H\r\nEND:VEVENT\r\n"));
        file.close();
        EXPECT_TRUE(toldWithin(before)) << "the file's writing into the new folder";
        EXPECT_EQ(store.events(at(berlin, 12, 1, 0), at(berlin, 12, 31, 0)).size(), 1);
        // Written again where it stands, as an editor that keeps the file does: no file comes
        // or goes, the folder's listing stays the same.
        const int beforeEdit = told;
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(0);
        file.write(CalendarFolder::calendarFile("BEGIN:VEVENT\r\nUID:k\r\nSUMMARY:Moved\r\n"
                                                "DTSTART:20271211T090000Z\r\n"
                                                "DURATION:PT1H\r\nEND:VEVENT\r\n"));
        file.close();
        EXPECT_TRUE(toldWithin(beforeEdit)) << "the file's edit in place";
        const auto moved = store.events(at(berlin, 12, 1, 0), at(berlin, 12, 31, 0));
        ASSERT_EQ(moved.size(), 1);
        EXPECT_EQ(moved.first().title, QStringLiteral("Moved"));
    }
}

// A series every few minutes that began years ago still lists its occurrences of today.
TEST_F(VdirFixture, AnOftenSeriesFromLongAgoListsTodaysOccurrences)
{
    const struct {
        const char* what;
        const char* rule;
        int expected; // in 10:00-11:00
    } cases[] = {
        {"every 7 minutes since 2020", "FREQ=MINUTELY;INTERVAL=7", 9},
        {"every 15 minutes since 2020", "FREQ=MINUTELY;INTERVAL=15", 4},
        {"hourly since 2020", "FREQ=HOURLY", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write(QStringLiteral("often.ics"),
                     CalendarFolder::calendarFile(
                         QByteArray("BEGIN:VEVENT\r\nUID:often\r\nSUMMARY:Often\r\n"
                                    "DTSTART:20200101T000000Z\r\nDURATION:PT1M\r\nRRULE:") +
                         c.rule + "\r\nEND:VEVENT\r\n"));
        const QDateTime from(QDate(2027, 12, 15), QTime(10, 0), QTimeZone::utc());
        int often = 0;
        for (const auto& e : store.events(from, from.addSecs(3600)))
            often += e.title == QStringLiteral("Often");
        EXPECT_GE(often, c.expected - 1);
        EXPECT_LE(often, c.expected);
    }
}
