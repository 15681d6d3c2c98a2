#pragma once

#include "Floating/Panels/FloatingEnvironment.h"
#include "Floating/Panels/FloatingToolID.h"

#include <QPalette>

class FloatingToolSettings;
class ThemeStore;

// Wraps a tool's panel content so that every view inside draws in the tool's colours: the
// tool's theme and background colour go into the panel's environment (`floatingToolTheme`,
// `floatingBackgroundColor`) and the theme's tint into the palette of the standard controls.
// It follows the app-wide theme, the desktop's multicolour state and the tool's and the global
// background settings, so a choice made in the settings shows in open panels at once. The
// tool host wraps each tool's root view in it; the event editor wraps its own window.
class FloatingToolThemed final : public FloatingDecoration {
    Q_OBJECT
public:
    FloatingToolThemed(QWidget* content, FloatingToolID tool, FloatingToolSettings& settings,
                       ThemeStore& themeStore);

    FloatingToolID tool() const { return tool_; }
    void environmentChanged() override {}

private:
    void apply();
    FloatingToolID tool_;
    FloatingToolSettings& settings_;
    ThemeStore& themeStore_;
    QPalette original_;
};

FloatingToolThemed* floatingToolThemed(QWidget* content, FloatingToolID tool,
                                       FloatingToolSettings& settings, ThemeStore& themeStore);
