#pragma once

// A Timer test: every platform service simulated, a scratch data directory ("APP_STORE" or,
// for runs that may ask permission, "TOLVANE_VERIFY_DATA_DIR"), a fixed clock and a fresh
// notifier.

#include "Floating/Panels/SystemPrompt.h"
#include "Support/SimPlatform.h"
#include "Timer/TimerNotifier.h"
#include "TimerKit/ReferenceDate.h"
#include "TimerKit/TimerStore.h"

#include <QFile>
#include <QTemporaryDir>

class TimerFixture : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        TimerNotifier::shared().resetForTesting();
        SystemPrompt::resetForTesting();
        setEnv(QStringLiteral("APP_STORE"), dataDirectory());
    }
    void TearDown() override
    {
        TimerNotifier::shared().resetForTesting();
        SimPlatformTest::TearDown();
    }
    QString dataDirectory() const { return scratch.filePath(QStringLiteral("store")); }
    QString timerFile() const { return dataDirectory() + QStringLiteral("/Timer.json"); }
    // Leaves the isolation override for a plain run with its own data directory.
    void useVerifyDirectory()
    {
        sim.process->environment.remove(QStringLiteral("APP_STORE"));
        setEnv(QStringLiteral("TOLVANE_VERIFY_DATA_DIR"), dataDirectory());
    }
    double now() const { return TimerKit::ReferenceDate::seconds(sim.clock->nowValue); }
    void advance(double seconds)
    {
        sim.clock->nowValue = sim.clock->nowValue.addMSecs(qint64(seconds * 1000));
    }
    QList<TimerKit::TimerSession> storedSessions() const
    {
        return TimerKit::TimerStore::load(timerFile()).sessions;
    }
    QStringList postedBodies() const
    {
        QStringList bodies;
        for (const auto& r : sim.notifications->posted)
            bodies << r.body;
        return bodies;
    }

    QTemporaryDir scratch;
};
