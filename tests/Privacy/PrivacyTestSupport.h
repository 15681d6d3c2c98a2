#pragma once

// A fixture for the privacy lock: every service simulated, "APP_STORE" in a scratch folder and
// the launch log quiet.

#include "Privacy/PrivacyLockModel.h"
#include "Privacy/PrivacyPreferencesStore.h"
#include "StoreKit/FeatureFile.h"

#include "Support/SimPlatform.h"

#include <QFile>
#include <QTemporaryDir>

class PrivacyTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(store.isValid());
        setEnv(QStringLiteral("APP_STORE"), store.path());
    }
    QString file() const { return store.filePath(QStringLiteral("Privacy.json")); }
    void write(const QByteArray& bytes) const
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray contents() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void advance(qint64 seconds) { sim.clock->nowValue = sim.clock->nowValue.addSecs(seconds); }

    QTemporaryDir store;
};
