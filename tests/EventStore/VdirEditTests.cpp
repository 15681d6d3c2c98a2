// What an edit writes into a file another program made: only what the user changed, with the
// revision count and time moved on as RFC 5545 asks, so that a server or another client keeps
// the newer copy. The fixture is a shared series as a server hands it out: two reminders with
// texts of their own, attendees, properties of other programs, a revision count of 3.

#include "Platform/linux/vdir/VdirEventStore.h"

#include "Support/CalendarFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace edits {

using Platform::EventStoreEvent;
using Platform::EventStoreSpan;
using Platform::linux_backend::VdirEventStore;

const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2027, 12, day), QTime(hour, 0), berlin);
}

const QByteArray shared = CalendarFolder::calendarFile(
    "BEGIN:VEVENT\r\nUID:planning\r\nSUMMARY:Planning\r\n"
    "DTSTART;TZID=Europe/Berlin:20271201T100000\r\n"
    "DTEND;TZID=Europe/Berlin:20271201T110000\r\n"
    "RRULE:FREQ=WEEKLY;COUNT=4\r\nSEQUENCE:3\r\n"
    "DTSTAMP:20270101T000000Z\r\nLAST-MODIFIED:20270101T000000Z\r\n"
    "ORGANIZER:mailto:ann@example.org\r\n"
    "ATTENDEE;PARTSTAT=ACCEPTED:mailto:bo@example.org\r\n"
    "X-OTHER-PROGRAM:kept\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Bring the slides\r\n"
    "TRIGGER:-PT15M\r\nEND:VALARM\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Leave now\r\n"
    "TRIGGER:-PT5M\r\nEND:VALARM\r\n"
    "END:VEVENT\r\n");

// The file's VEVENTs, unfolded, each as its text.
QStringList componentsOf(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes).remove(QStringLiteral("\r\n "));
    QStringList found;
    static const QRegularExpression vevent(
        QStringLiteral("BEGIN:VEVENT\r\n(.*?)END:VEVENT\r\n(?=BEGIN:VEVENT|END:VCALENDAR|BEGIN)"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = vevent.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

struct Case {
    const char* name;
    std::function<void(EventStoreEvent&)> change;
    EventStoreSpan span;
    int day;           // the occurrence edited
    int sequenceOfOld; // SEQUENCE the edited file's component that changed carries
    bool splitsAFileOff = false;
};

const Case cases[] = {
    {"the whole series retitled",
     [](EventStoreEvent& e) { e.title = QStringLiteral("Planning (new room)"); },
     EventStoreSpan::futureEvents, 1, 4},
    {"one occurrence moved an hour",
     [](EventStoreEvent& e) {
         e.start = e.start.addSecs(3600);
         e.end = e.end.addSecs(3600);
     },
     EventStoreSpan::thisEvent, 8, 4},
    {"this and later occurrences retitled",
     [](EventStoreEvent& e) { e.title = QStringLiteral("Planning later"); },
     EventStoreSpan::futureEvents, 15, 4, true},
};

} // namespace edits

TEST(VdirEdits, AnEditKeepsWhatItDidNotChangeAndRaisesTheRevision)
{
    using namespace edits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarFolder folder;
        folder.write(QStringLiteral("planning.ics"), shared);
        VdirEventStore store(berlin);
        store.setFolders({folder.root});
        std::optional<EventStoreEvent> edited;
        for (const EventStoreEvent& e : store.events(at(1, 0), at(31, 0))) {
            if (e.start == at(c.day, 10))
                edited = e;
        }
        ASSERT_TRUE(edited);
        c.change(*edited);
        const auto before = folder.snapshot();
        ASSERT_EQ(store.save(*edited, c.span), std::nullopt);
        const QStringList changed = folder.changedSince(before);
        ASSERT_EQ(changed.size(), c.splitsAFileOff ? 2 : 1);

        const QByteArray bytes = folder.read(QStringLiteral("planning.ics"));
        const QStringList components = componentsOf(bytes);
        ASSERT_FALSE(components.isEmpty()) << bytes.toStdString();
        for (const QString& component : components) {
            for (const char* kept :
                 {"DESCRIPTION:Bring the slides", "DESCRIPTION:Leave now", "X-OTHER-PROGRAM:kept",
                  "ATTENDEE;PARTSTAT=ACCEPTED:mailto:bo@example.org", "ORGANIZER:mailto:ann"})
                EXPECT_TRUE(component.contains(QLatin1String(kept))) << kept << " in\n"
                                                                     << component.toStdString();
            EXPECT_FALSE(component.contains(QLatin1String("Reminder"))) << component.toStdString();
        }
        // The component the edit changed: the series, or the override it made.
        const QString revised = components.last();
        EXPECT_FALSE(revised.contains(QLatin1String("LAST-MODIFIED:20270101T000000Z")))
            << revised.toStdString();
        EXPECT_FALSE(revised.contains(QLatin1String("DTSTAMP:20270101T000000Z")))
            << revised.toStdString();
        EXPECT_TRUE(revised.contains(QStringLiteral("SEQUENCE:%1").arg(c.sequenceOfOld)))
            << revised.toStdString();
        EXPECT_TRUE(revised.contains(QLatin1String("LAST-MODIFIED:"))) << revised.toStdString();
        if (c.splitsAFileOff) {
            // The series from here on is new: its own UID, its count of revisions from 0.
            const QString successor = changed.first() == QStringLiteral("planning.ics")
                                          ? changed.last()
                                          : changed.first();
            const QString text = QString::fromUtf8(folder.read(successor));
            EXPECT_FALSE(text.contains(QLatin1String("SEQUENCE:"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QLatin1String("20270101T000000Z"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("DESCRIPTION:Bring the slides")));
            EXPECT_TRUE(text.contains(QLatin1String("SUMMARY:Planning later")));
        }
    }
}

// Removing one occurrence, and the ones from there on, are revisions of the series too.
TEST(VdirEdits, RemovingOccurrencesRaisesTheSeriesRevision)
{
    using namespace edits;
    for (const EventStoreSpan span : {EventStoreSpan::thisEvent, EventStoreSpan::futureEvents}) {
        CalendarFolder folder;
        folder.write(QStringLiteral("planning.ics"), shared);
        VdirEventStore store(berlin);
        store.setFolders({folder.root});
        std::optional<EventStoreEvent> second;
        for (const EventStoreEvent& e : store.events(at(1, 0), at(31, 0))) {
            if (e.start == at(8, 10))
                second = e;
        }
        ASSERT_TRUE(second);
        ASSERT_EQ(store.remove(*second, span), std::nullopt);
        const QString text = QString::fromUtf8(folder.read(QStringLiteral("planning.ics")));
        EXPECT_TRUE(text.contains(QLatin1String("SEQUENCE:4"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("DESCRIPTION:Leave now"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("LAST-MODIFIED:20270101T000000Z")));
    }
}

// A split whose second write fails leaves the folder as it was: no new series beside the old,
// which would list the later occurrences twice (and, kept for a retry, twice again).
TEST(VdirEdits, AFailedSplitLeavesTheFolderAsItWas)
{
    using namespace edits;
    CalendarFolder folder;
    folder.write(QStringLiteral("planning.ics"), shared);
    VdirEventStore store(berlin);
    store.setFolders({folder.root});
    std::optional<EventStoreEvent> third;
    for (const EventStoreEvent& e : store.events(at(1, 0), at(31, 0))) {
        if (e.start == at(15, 10))
            third = e;
    }
    ASSERT_TRUE(third);
    third->title = QStringLiteral("Planning later");
    const QString path = folder.work + QStringLiteral("/planning.ics");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const auto before = folder.snapshot();
    const auto refused = store.save(*third, EventStoreSpan::futureEvents);
    ASSERT_NE(refused, std::nullopt);
    EXPECT_FALSE(refused->isStorageFull());
    EXPECT_EQ(folder.changedSince(before), QStringList{});
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
