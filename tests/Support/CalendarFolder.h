#pragma once

// A temporary calendar folder for the tests over the real calendar store: a scratch directory
// holding "Calendars" with one calendar "work" (display name "Work"), the ".ics" files a test
// writes there, and what the tests read back (a file's bytes, every file of the calendar,
// which files a step changed). Used by the store, bridge and event-editor tests.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

class CalendarFolder {
public:
    CalendarFolder()
        : root(scratch_.filePath(QStringLiteral("Calendars"))), work(root + QStringLiteral("/work"))
    {
        QDir().mkpath(work);
        write(QStringLiteral("displayname"), "Work\n");
    }

    // The directory that holds "Calendars" (an isolated run's store).
    QString scratch() const { return scratch_.path(); }

    // Wraps events in a calendar object.
    static QByteArray calendarFile(const QByteArray& events)
    {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + events +
               "END:VCALENDAR\r\n";
    }

    // Files of the calendar, by name.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(work + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(work + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every file of the calendar with its bytes.
    QHash<QString, QByteArray> snapshot() const
    {
        QHash<QString, QByteArray> files;
        for (const QString& name : QDir(work).entryList(QDir::Files | QDir::Hidden))
            files.insert(name, read(name));
        return files;
    }
    // The files added, changed or removed since `before`, sorted.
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

    // The December 2027 calendar of the store and bridge tests: a weekly standup from
    // 1 December 10:00 (Berlin) six times, the 8th skipped and the 15th moved to 14:00, a
    // holiday from the 24th to the 26th, and a file that does not parse.
    void writeDecember() const
    {
        write(QStringLiteral("color"), "#0a84ffff\n");
        write(QStringLiteral("standup.ics"),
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
        write(QStringLiteral("holiday.ics"),
              calendarFile("BEGIN:VEVENT\r\nUID:holiday\r\nSUMMARY:Holiday\r\n"
                           "DTSTART;VALUE=DATE:20271224\r\nDTEND;VALUE=DATE:20271227\r\n"
                           "END:VEVENT\r\n"));
        write(QStringLiteral("broken.ics"), "BEGIN:VCALENDAR\r\nthis is not");
    }

private:
    QTemporaryDir scratch_;

public:
    const QString root;
    const QString work;
};
