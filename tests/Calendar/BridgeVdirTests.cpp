#include "Calendar/EventKitBridge.h"
#include "Platform/linux/VdirEventStore.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <libical/ical.h>

using CalendarKit::CalendarEvent;
using Platform::linux_backend::VdirEventStore;

namespace {

const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2027, month, day), QTime(hour, minute), berlin);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray calendarFile(const QByteArray& events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + events +
           "END:VCALENDAR\r\n";
}

// The bridge over a real vdir: a weekly series with a skipped and a moved occurrence, an
// all-day event, a New York event and a broken file.
class BridgeVdirTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        sim.clock->nowValue = at(12, 1, 8);
        root = dir.filePath(QStringLiteral("Calendars"));
        work = root + QStringLiteral("/work");
        QDir().mkpath(work);
        writeFile(work + "/displayname", "Work\n");
        writeFile(work + "/color", "#0a84ffff\n");
        writeFile(work + "/standup.ics",
                  calendarFile("BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\n"
                               "DTSTART;TZID=Europe/Berlin:20271201T100000\r\n"
                               "DTEND;TZID=Europe/Berlin:20271201T103000\r\n"
                               "RRULE:FREQ=WEEKLY;COUNT=6\r\n"
                               "EXDATE;TZID=Europe/Berlin:20271208T100000\r\n"
                               "END:VEVENT\r\n"
                               "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup (moved)\r\n"
                               "RECURRENCE-ID;TZID=Europe/Berlin:20271215T100000\r\n"
                               "DTSTART;TZID=Europe/Berlin:20271215T140000\r\n"
                               "DTEND;TZID=Europe/Berlin:20271215T143000\r\n"
                               "END:VEVENT\r\n"));
        writeFile(work + "/holiday.ics",
                  calendarFile("BEGIN:VEVENT\r\nUID:holiday\r\nSUMMARY:Holiday\r\n"
                               "DTSTART;VALUE=DATE:20271224\r\nDTEND;VALUE=DATE:20271227\r\n"
                               "END:VEVENT\r\n"));
        writeFile(work + "/call.ics",
                  calendarFile("BEGIN:VEVENT\r\nUID:call\r\nSUMMARY:Call\r\n"
                               "DTSTART;TZID=America/New_York:20271210T090000\r\n"
                               "DURATION:PT45M\r\n"
                               "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                               "TRIGGER:-PT90S\r\nEND:VALARM\r\n"
                               "END:VEVENT\r\n"));
        writeFile(work + "/broken.ics", "BEGIN:VCALENDAR\r\nthis is not");
        store.setFolders({root});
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
    QHash<QString, QByteArray> snapshot() const
    {
        QHash<QString, QByteArray> files;
        for (const QString& name : QDir(work).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, readFile(work + QLatin1Char('/') + name));
        return files;
    }
    QStringList changedSince(const QHash<QString, QByteArray>& before) const
    {
        QStringList changed;
        const auto now = snapshot();
        for (auto it = now.begin(); it != now.end(); ++it) {
            if (before.value(it.key()) != it.value())
                changed << it.key();
        }
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (!now.contains(it.key()))
                changed << it.key();
        }
        changed.sort();
        return changed;
    }
    int standups() const
    {
        int count = 0;
        for (const auto& e : december())
            count += e.id.endsWith(QStringLiteral("#standup"));
        return count;
    }

    QTemporaryDir dir;
    QString root;
    QString work;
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
    EXPECT_EQ(moved->calendarID, QDir::cleanPath(work));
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
    const auto before = snapshot();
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
    EXPECT_EQ(changedSince(before), (QStringList{"standup.ics"}));
    EXPECT_TRUE(find("Standup (later)", at(12, 15, 16)));
    EXPECT_TRUE(find("Standup", at(12, 1, 10))); // the series' first stays as it was
    EXPECT_EQ(standups(), 4);
    const QByteArray text = readFile(work + "/standup.ics");
    EXPECT_EQ(text.count("RECURRENCE-ID"), 1);
    EXPECT_EQ(readFile(work + "/broken.ics"), QByteArray("BEGIN:VCALENDAR\r\nthis is not"));
}

TEST_F(BridgeVdirTest, AnOccurrenceThatIsGoneNeverFallsBackToTheFirstOne)
{
    auto ghost = find("Standup", at(12, 22, 10));
    ASSERT_TRUE(ghost);
    ghost->start = at(12, 22, 11); // no occurrence starts then
    ghost->end = at(12, 22, 11, 30);
    const auto before = snapshot();
    const NewCalendarEvent values{.title = "X",
                                  .start = at(12, 22, 11),
                                  .end = at(12, 22, 12),
                                  .isAllDay = false,
                                  .calendarID = std::nullopt,
                                  .location = std::nullopt,
                                  .notes = std::nullopt,
                                  .alertMinutesBefore = std::nullopt};
    EXPECT_EQ(bridge.update(*ghost, values, false, false), EventKitBridge::eventNoLongerExists);
    EXPECT_EQ(bridge.remove(*ghost, false), EventKitBridge::eventNoLongerExists);
    EXPECT_FALSE(bridge.details(*ghost));
    EXPECT_TRUE(changedSince(before).isEmpty());
}

TEST_F(BridgeVdirTest, RemovesOneOccurrenceOrTheWholeSeries)
{
    const auto before = snapshot();
    EXPECT_EQ(bridge.remove(*find("Standup", at(12, 22, 10)), false), std::nullopt);
    EXPECT_EQ(standups(), 3);
    EXPECT_EQ(changedSince(before), (QStringList{"standup.ics"}));
    EXPECT_EQ(bridge.remove(*find("Standup", at(12, 29, 10)), true), std::nullopt);
    EXPECT_EQ(standups(), 0);
    EXPECT_FALSE(QFile::exists(work + "/standup.ics"));
}

TEST_F(BridgeVdirTest, AQuickAddWritesOneParsableFileAndTouchesNoOther)
{
    const auto before = snapshot();
    const CalendarKit::ParsedQuickAdd parsed{.title = "Lunch",
                                             .start = at(12, 2, 12),
                                             .end = at(12, 2, 13),
                                             .recurrence = CalendarKit::RecurrenceFrequency::weekly,
                                             .location = QString()};
    EXPECT_EQ(bridge.createEvent(parsed, QStringLiteral("/nowhere"), 15), std::nullopt);
    const QStringList changed = changedSince(before);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_TRUE(changed[0].endsWith(".ics"));
    EXPECT_FALSE(changed[0].startsWith('.')); // no temporary file left
    icalcomponent* file = icalparser_parse_string(readFile(work + '/' + changed[0]).constData());
    ASSERT_NE(file, nullptr);
    icalcomponent_free(file);
    const auto lunch = find("Lunch", at(12, 2, 12));
    ASSERT_TRUE(lunch);
    EXPECT_TRUE(lunch->isRecurring);
    const auto details = bridge.details(*lunch);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->alertMinutesBefore, 15);
}
