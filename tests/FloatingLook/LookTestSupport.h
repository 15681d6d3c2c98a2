#pragma once

// The fixture of the floating-look widget tests: every platform service simulated, the shared
// settings, theme store and test-frame registry dropped after each test, and a panel-like root
// widget that holds hit regions the way a floating panel does.

#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingToolSettings.h"

#include "Support/SimPlatform.h"

#include <QTest>
#include <QWidget>

#include <memory>

class LookTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        FloatingToolSettings::resetSharedForTesting();
        ThemeStore::resetSharedForTesting();
        FloatingTestFrames::resetForTesting();
    }
    void TearDown() override
    {
        FloatingTestFrames::resetForTesting();
        FloatingToolSettings::resetSharedForTesting();
        ThemeStore::resetSharedForTesting();
        SimPlatformTest::TearDown();
    }

    static FloatingToolSettings& settings() { return FloatingToolSettings::shared(); }
};

// A top-level widget standing in for a panel's content: its regions are in its coordinates.
struct PanelRoot {
    explicit PanelRoot(QSize size = {400, 300})
    {
        widget = std::make_unique<QWidget>();
        widget->resize(size);
        FloatingEnvironment::of(widget.get()).setHitRegions(&regions);
    }
    void show()
    {
        widget->show();
        QCoreApplication::processEvents();
    }
    FloatingHitRegions regions;
    std::unique_ptr<QWidget> widget;
};
