#pragma once

// Every platform service simulated, a scratch home, and a fresh app model for each test.

#include "App/AppModel.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Pieces/HoverHints.h"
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
        dropLaunch();
        sim.paths->setRoot(scratch.path());
    }
    void TearDown() override
    {
        dropLaunch();
        NavigationLinks::shared().reset();
        SimPlatformTest::TearDown();
    }

    // Drops what a launch built, panels first: their views keep references into the app
    // model's feature models and would otherwise run their animations over freed models. The
    // hints' switch of an earlier launch would reach for that launch's model too.
    static void dropLaunch()
    {
        FloatingTools::resetForTesting();
        AppModel::resetSharedForTesting();
        CapsuleNavigation::resetSharedForTesting();
        GlobalShortcuts::resetSharedForTesting();
        HoverHints::resetSharedForTesting();
    }

    QTemporaryDir scratch;
};
