#include "AppSupport/SettingsTab.h"
#include "Files/DesktopSettings.h"
#include "Files/FloatingDesktopState.h"
#include "Files/FloatingDesktopView.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Settings/FloatingToolSections.h"

#include <QKeyEvent>

namespace {

// The Desktop tool over its shared state and its host's collection layout. The arrow keys
// move between categories; Escape and Ctrl+W close it (no cancel handler of its own).
FloatingTools::Wiring configure()
{
    return {FloatingToolID::desktop,
            [] {
                return new FloatingDesktopView(
                    FloatingDesktopState::shared(),
                    FloatingTools::host(FloatingToolID::desktop).layout());
            },
            [](const QKeyEvent& event) { return FloatingDesktopState::shared().handleKey(event); },
            {},
            {}};
}

// The Desktop pane over the tool's shared state, with the floating tool's section in the runs
// that have the floating tool.
QWidget* settingsPane()
{
    return new DesktopSettings(FloatingDesktopState::shared(), [] {
        return FloatingToolSettingsSection::forPage(SettingsTab::desktop);
    });
}

} // namespace

template <> ToolParts toolParts<FloatingToolID::desktop>()
{
    return {.configure = configure,
            .settingsPane = settingsPane,
            .isOn = [] { return FloatingDesktopState::shared().isEnabled(); },
            .setOn = [](bool on) { FloatingDesktopState::shared().setEnabled(on); },
            .observeSwitch =
                [](const std::function<void()>& changed) {
                    FloatingDesktopState::shared().observeChanges(changed);
                }};
}
