#pragma once

// Every platform service simulated, the data directory in a scratch folder, and readers of
// "WorldClock.json" for the world clock's model and sync tests.

#include "Support/SimPlatform.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClockKit/WorldClockInstant.h"
#include "WorldClockKit/WorldClockStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class WorldClockTest : public SimPlatformTest {
protected:
    using Zone = WorldClockKit::WorldClockZone;

    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(scratch.isValid());
        sim.paths->setRoot(scratch.path());
        useDataDirectory(scratch.filePath(QStringLiteral("data")));
    }

    // Where the models built from now on keep their file.
    void useDataDirectory(const QString& path)
    {
        setEnv(QStringLiteral("TOLVANE_VERIFY_DATA_DIR"), path);
    }
    void useOverride() { setEnv(QStringLiteral("APP_STORE"), scratch.filePath("store")); }

    QString dataFile() const { return WorldClockModel::fileLocation(); }
    bool fileExists() const { return QFile::exists(dataFile()); }
    WorldClockKit::WorldClockCache stored() const
    {
        return WorldClockKit::WorldClockStore::load(dataFile()).cache;
    }
    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(dataFile()).absolutePath());
        QFile file(dataFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void setNow(const QDateTime& now) { sim.clock->nowValue = now; }
    QDateTime now() const { return sim.clock->nowValue; }

    static Zone zone(const char* identifier, const char* label)
    {
        return Zone(QString::fromUtf8(identifier), QString::fromUtf8(label));
    }
    static QStringList labels(const QList<Zone>& zones)
    {
        QStringList out;
        for (const Zone& z : zones)
            out << z.label;
        return out;
    }

    QTemporaryDir scratch;
};
