#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "KavoLaunch/FloatingKavoLaunchView.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/KavoLaunchSettings.h"
#include "KavoLaunch/LaunchFavorites.h"
#include "KavoLaunch/MyFilesSyncDriver.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QKeyEvent>

namespace {

// The launcher over its shared state and its host's collection layout. The arrows move
// between sections and Backspace goes back one folder; Escape and Ctrl+W close it. My Files
// sync starts here, whatever the sync switch, unless a self-check run holds it back.
FloatingTools::Wiring configure()
{
    MyFilesSyncDriver::loadCloudFolders();
    if (!Platform::process().hasArgument(QStringLiteral("--floating-selftest")))
        MyFilesSyncDriver::shared().start();
    return {FloatingToolID::kavoLaunch,
            [] {
                return new FloatingKavoLaunchView(
                    FloatingLaunchState::shared(),
                    FloatingTools::host(FloatingToolID::kavoLaunch).layout());
            },
            [](const QKeyEvent& event) { return FloatingLaunchState::shared().handleKey(event); },
            {},
            {}};
}

// The Kavo Launch pane over the shared favourites and launcher state, with the floating
// tool's section in the runs that have the floating tool.
QWidget* settingsPane()
{
    return new KavoLaunchSettings(LaunchFavorites::shared(), FloatingLaunchState::shared(), [] {
        return FloatingToolSettingsSection::forPage(SettingsTab::kavoLaunch);
    });
}

} // namespace

template <> ToolParts toolParts<FloatingToolID::kavoLaunch>()
{
    return {.configure = configure,
            .settingsPane = settingsPane,
            .isOn = [] { return FloatingLaunchState::shared().isEnabled(); },
            .setOn = [](bool on) { FloatingLaunchState::shared().setEnabled(on); },
            .observeSwitch =
                [](const std::function<void()>& changed) {
                    FloatingLaunchState::shared().observeChanges(changed);
                }};
}
