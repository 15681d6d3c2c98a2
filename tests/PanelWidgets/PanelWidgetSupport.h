#pragma once

#include "Floating/Panels/FloatingHitRegion.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Support/SimPlatform.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QUrl>

// Every platform service simulated and the floating look's shared state dropped after each
// test. The theme, test frames and settings opener are hooked to recorders with a fixed theme,
// so that a test reads what the widgets asked for; the surface and round controls stay the
// look's own.
class PanelWidgetTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        FloatingToolSettings::resetSharedForTesting();
        ThemeStore::resetSharedForTesting();
        FloatingTestFrames::resetForTesting();
        PanelDecoration::Hooks hooks;
        hooks.theme = [this](const QWidget*) { return theme; };
        hooks.testFrame = [this](QWidget* widget, const QString& name) {
            frames.append({widget, name});
        };
        hooks.openSettings = [this](const QUrl& url) { openedSettings.append(url); };
        PanelDecoration::install(hooks);
    }
    void TearDown() override
    {
        PanelDecoration::resetForTesting();
        FloatingTestFrames::resetForTesting();
        FloatingToolSettings::resetSharedForTesting();
        ThemeStore::resetSharedForTesting();
        SimPlatformTest::TearDown();
    }

    Theme theme{QStringLiteral("test"), QStringLiteral("Test"), Theme::Shades{0, 0x3366CC, 0},
                false};
    QList<QPair<QWidget*, QString>> frames;
    QList<QUrl> openedSettings;
};

// The same with every hook the look's own, for checks against the look's registries.
class PanelLookTest : public PanelWidgetTest {
protected:
    void SetUp() override
    {
        PanelWidgetTest::SetUp();
        PanelDecoration::resetForTesting();
    }
};
