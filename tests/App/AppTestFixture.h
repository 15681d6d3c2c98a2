#pragma once

// Every platform service simulated, a scratch home, and a fresh app model for each test.

#include "App/AppModel.h"
#include "Floating/StatusItems/HoverHints.h"
#include "Support/SimPlatform.h"

#include <QTemporaryDir>

class AppTestFixture : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        AppModel::resetSharedForTesting();
        // The hints' switch of an earlier launch would reach for that launch's model.
        HoverHints::resetSharedForTesting();
        sim.paths->setRoot(scratch.path());
    }
    void TearDown() override
    {
        AppModel::resetSharedForTesting();
        SimPlatformTest::TearDown();
    }

    QTemporaryDir scratch;
};
