#pragma once

// Every platform service simulated, a scratch home, and a fresh app model for each test.

#include "App/AppModel.h"
#include "Floating/StatusItems/HoverHints.h"
#include "Navigation/CapsuleNavigation.h"
#include "Navigation/GlobalShortcuts.h"
#include "Navigation/NavigationLinks.h"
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
        CapsuleNavigation::resetSharedForTesting();
        GlobalShortcuts::resetSharedForTesting();
        NavigationLinks::shared().reset();
        SimPlatformTest::TearDown();
    }

    QTemporaryDir scratch;
};
