#include "Platform/linux/DpmsDisplaySleep.h"

#include <QGuiApplication>

// Xlib last: its macros (None, Bool, Status ...) would break the Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace Platform::linux_backend {

bool DpmsDisplaySleep::isMainDisplayAsleep() const
{
    auto* app = qGuiApp;
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    int eventBase = 0;
    int errorBase = 0;
    if (!DPMSQueryExtension(display, &eventBase, &errorBase) || !DPMSCapable(display))
        return false;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(display, &level, &enabled))
        return false;
    return enabled && level != DPMSModeOn;
}

} // namespace Platform::linux_backend
