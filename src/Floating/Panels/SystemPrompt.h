#pragma once

#include "Platform/RequestShows.h"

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

// Steps every visible floating panel aside and lowers the onboarding window, for a window that
// follows; true when a system prompt may follow.
bool stepAside();
// The same before a request whose answerer says what it shows: a request that shows nothing
// leaves every panel where it is (nothing would bring them back before each became key again)
// and counts no step-aside. The answer is the same either way.
bool stepAside(Platform::RequestShows shows);
// Steps aside, then, when a prompt may follow and a URL is given, opens it. A settings pane
// ("x-apple.systempreferences:") goes to `Platform::settingsPanes()`, and the panels stay
// where they are for one the desktop does not have (on Linux only noted); any other URL goes
// to `Platform::workspace()`.
void openSettings(const std::optional<QUrl>& url);
// How many step-asides this run made; it only grows.
int stepAsideCount();

// The onboarding window, when there is one, steps aside with the panels but keeps no level:
// it raises itself when it becomes key again.
void setOnboardingWindow(std::function<QWidget*()> window);

void resetForTesting();

} // namespace SystemPrompt
