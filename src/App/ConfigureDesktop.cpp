#include "App/FloatingToolsSetup.h"
#include "Files/FloatingDesktopState.h"
#include "Files/FloatingDesktopView.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"

#include <QKeyEvent>

namespace FloatingToolsSetup {

// The Desktop tool over its shared state and its host's collection layout. The arrow keys
// move between categories; Escape and Ctrl+W close it (no cancel handler of its own).
FloatingTools::Wiring configureDesktop(AppModel&)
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

} // namespace FloatingToolsSetup
