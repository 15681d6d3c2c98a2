#pragma once

// A calendar test: every platform service simulated, a scratch store ("APP_STORE"), the clock
// fixed at 15 January 2026 12:00 in Berlin and a simulated calendar store with two calendars,
// "Work" (writable) and "Holidays" (read-only).

#include "Calendar/CalendarModel.h"
#include "Calendar/CalendarStore.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Support/SimPlatform.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

inline const QTimeZone berlin(QByteArrayLiteral("Europe/Berlin"));

class CalendarFixture : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        SystemPrompt::resetForTesting();
        setEnv(QStringLiteral("APP_STORE"), dataDirectory());
        sim.clock->nowValue = at(1, 15, 12);
        store().calendarList = {{.identifier = "work",
                                 .title = "Work",
                                 .colorHex = "#0A84FF",
                                 .allowsContentModifications = true,
                                 .isLocal = true},
                                {.identifier = "holidays",
                                 .title = "Holidays",
                                 .colorHex = std::nullopt,
                                 .allowsContentModifications = false,
                                 .isLocal = true}};
        store().defaultCalendar = QStringLiteral("work");
    }

    Platform::sim::SimEventStore& store() { return *sim.eventStore; }
    QString dataDirectory() const { return scratch.filePath(QStringLiteral("store")); }
    QString cacheFile() const { return dataDirectory() + QStringLiteral("/Calendar.json"); }
    static QDateTime at(int month, int day, int hour, int minute = 0)
    {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute), berlin);
    }
    Platform::EventStoreEvent storeEvent(const QString& id, const QString& title,
                                         const QDateTime& start, double hours = 1,
                                         const QString& calendar = QStringLiteral("work"))
    {
        Platform::EventStoreEvent e;
        e.identifier = id;
        e.title = title;
        e.start = start;
        e.end = start.addSecs(qint64(hours * 3600));
        e.calendarIdentifier = calendar;
        e.occurrenceDate = start;
        return e;
    }
    QJsonObject storedCache() const
    {
        QFile file(cacheFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    void writeCache(const QByteArray& bytes)
    {
        QDir().mkpath(dataDirectory());
        QFile file(cacheFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Leaves the isolation override for a plain run with its own data directory.
    void runOutsideIsolation()
    {
        sim.process->environment.remove(QStringLiteral("APP_STORE"));
        setEnv(QStringLiteral("TOLVANE_VERIFY_DATA_DIR"), dataDirectory());
    }

    QTemporaryDir scratch;
};
