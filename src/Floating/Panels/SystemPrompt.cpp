#include "Floating/Panels/SystemPrompt.h"

#include "AppSupport/AppStoreOverride.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"
#include "Platform/SettingsPanes.h"
#include "Platform/Workspace.h"

#include <QApplication>

namespace SystemPrompt {

namespace {

const QString settingsPaneScheme = QStringLiteral("x-apple.systempreferences");

struct State {
    int count = 0;
    std::function<QWidget*()> onboarding;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

bool stepAside()
{
    auto& s = state();
    QWidget* onboarding = s.onboarding ? s.onboarding() : nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* panel = qobject_cast<FloatingPanel*>(window);
        if (panel && panel != onboarding && panel->isVisible())
            panel->stepAside();
    }
    if (onboarding) {
        if (auto* panel = qobject_cast<FloatingPanel*>(onboarding))
            panel->setLevel(0);
        else if (Platform::installed().panelWindows)
            Platform::panelWindows().setLevel(onboarding, 0);
    }
    ++s.count;
    return !AppStoreOverride::isOverridden();
}

bool stepAside(Platform::RequestShows shows)
{
    if (shows == Platform::RequestShows::window)
        return stepAside();
    return !AppStoreOverride::isOverridden();
}

void openSettings(const std::optional<QUrl>& url)
{
    const bool pane = url && url->scheme().compare(settingsPaneScheme, Qt::CaseInsensitive) == 0;
    const bool mayPrompt = stepAside(pane && !Platform::settingsPanes().canOpen(*url)
                                         ? Platform::RequestShows::nothing
                                         : Platform::RequestShows::window);
    if (!mayPrompt || !url)
        return;
    // A URL no handler takes leaves the panels aside all the same.
    if (pane)
        Platform::settingsPanes().open(*url);
    else
        Platform::workspace().open(*url);
}

int stepAsideCount()
{
    return state().count;
}

void setOnboardingWindow(std::function<QWidget*()> window)
{
    state().onboarding = std::move(window);
}

void resetForTesting()
{
    state() = State{};
}

} // namespace SystemPrompt
