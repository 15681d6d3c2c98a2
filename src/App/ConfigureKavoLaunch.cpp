#include "App/FloatingToolsSetup.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "KavoLaunch/FloatingKavoLaunchView.h"
#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/MyFilesSyncDriver.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QKeyEvent>

namespace FloatingToolsSetup {

// The launcher over its shared state and its host's collection layout. The arrows move
// between sections and Backspace goes back one folder; Escape and Ctrl+W close it. My Files
// sync starts here, whatever the sync switch, unless a self-check run holds it back.
FloatingTools::Wiring configureKavoLaunch(AppModel&)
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

} // namespace FloatingToolsSetup
