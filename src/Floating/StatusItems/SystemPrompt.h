#pragma once

#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// Makes every visible floating panel step aside, down to the ordinary window level, before the
// app asks the system for something or sends the user to a settings pane, so that no panel
// covers the prompt, the settings window or the update window. Each panel keeps the level it
// had before its first step-aside and goes back to it by itself (`FloatingPanel::stepAside`).
//
// The same step decides whether a prompt may be shown at all: never while the "APP_STORE"
// override isolates the run. Main thread only.
namespace SystemPrompt {

// Steps every visible floating panel aside and lowers the onboarding window; true when a
// system prompt may follow.
bool stepAside();
// `stepAside()`, then, when a prompt may follow and a URL is given, opens it. A settings pane
// ("x-apple.systempreferences:") goes to `Platform::settingsPanes()`, which on Linux only
// notes it (the desktop has no such pane); any other URL to `Platform::workspace()`.
void openSettings(const std::optional<QUrl>& url);
// How many step-asides this run made; it only grows.
int stepAsideCount();

// The onboarding window, when there is one, steps aside with the panels but keeps no level:
// it raises itself when it becomes key again.
void setOnboardingWindow(std::function<QWidget*()> window);

void resetForTesting();

} // namespace SystemPrompt
