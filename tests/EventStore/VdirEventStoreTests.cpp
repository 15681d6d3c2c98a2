#include "Platform/linux/VdirEventStore.h"

#include "Support/CalendarFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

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
              QStringLiteral("The event no longer exists."));
}
