#pragma once

#include "Floating/PanelDecoration.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QUrl>

// Hooks the shared panel widgets to recorders instead of the floating look, with a fixed
// theme, so that a test reads what the widgets asked for.
class PanelWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanelDecoration::Hooks hooks;
        hooks.theme = [this](const QWidget*) { return theme; };
        hooks.testFrame = [this](QWidget* widget, const QString& name) {
            frames.append({widget, name});
        };
        hooks.openSettings = [this](const QUrl& url) { openedSettings.append(url); };
        PanelDecoration::install(hooks);
    }
    void TearDown() override { PanelDecoration::resetForTesting(); }

    Theme theme{QStringLiteral("test"), QStringLiteral("Test"), Theme::Shades{0, 0x3366CC, 0},
                false};
    QList<QPair<QWidget*, QString>> frames;
    QList<QUrl> openedSettings;
};
