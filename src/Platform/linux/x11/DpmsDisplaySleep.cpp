#include "Platform/linux/x11/DpmsDisplaySleep.h"

#include "ScreenSaverProxy.h"

#include <QDBusConnection>
#include <QGuiApplication>

// Xlib last: its macros (None, Bool, Status ...) would break the Qt headers.
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace Platform::linux_backend {

namespace {
Display* x11Display()
{
    auto* app = qGuiApp;
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}
} // namespace

void DpmsDisplaySleep::keepAwake(const QString& reason)
{
    auto bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // No answer is needed: without a screen saver there is nothing to hold off.
        OrgFreedesktopScreenSaverInterface(QStringLiteral("org.freedesktop.ScreenSaver"),
                                           QStringLiteral("/ScreenSaver"), bus)
            .Inhibit(QStringLiteral("Tolvane"), reason);
    }
    if (Display* display = x11Display()) {
        XResetScreenSaver(display);
        int eventBase = 0;
        int errorBase = 0;
        if (DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display))
            DPMSForceLevel(display, DPMSModeOn);
        XFlush(display);
    }
}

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
