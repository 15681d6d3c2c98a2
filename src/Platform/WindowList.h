#pragma once

#include "Platform/Geometry.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace Platform {

// The on-screen windows, for the frontmost test of the floating tools: which windows lie
// above one of ours. Desktop windows are never listed. Main thread only.
class WindowList {
public:
    struct Window {
        quint64 id = 0;
        QWidget* ownWidget = nullptr; // one of this process's windows; null for other apps
        int layer = 0; // window level; docks and panels of the desktop answer dockLevel
        double alpha = 1;
        ScreenRect bounds; // y-up screen space
        qint64 pid = 0;    // the owning process; 0 when the window does not say
        // The owning program's name as its windows give it (X11: WM_CLASS's class); empty
        // when the window does not say.
        QString owner = QString();
        // A dock or bar of the desktop (X11: _NET_WM_WINDOW_TYPE_DOCK), Tolvane's own included;
        // filled by `onScreen`.
        bool isDock = false;
    };

    // The level of the desktop's own docks and bars; windows at it or above are not
    // application windows.
    static constexpr int dockLevel = 20;

    virtual ~WindowList() = default;
    // The visible windows above `window`, nearest first; none when the list cannot be read.
    virtual std::optional<QList<Window>> windowsAbove(const QWidget* window) const = 0;
    // Every visible window of the current desktop, front to back (desktop windows left out),
    // with other programs' menus and popups (override-redirect windows, layer above 0) in
    // front; none when the list cannot be read.
    virtual std::optional<QList<Window>> onScreen() const = 0;
    // Whether `window`, shown by the app, is mapped and viewable and stands above every
    // full-screen window of another program that shows, as the window server itself says (its
    // map state and its stacking, override-redirect windows included): false for a window the
    // app shows that the server keeps unmapped. None while no such full-screen window shows,
    // the app does not show `window`, or the stacking cannot be read.
    virtual std::optional<bool> standsAboveFullScreen(const QWidget*) const { return std::nullopt; }

    // A plain window that is none of our widgets, put full screen and given the focus through
    // the window manager, as another program's full-screen window is: the self-check measures
    // the dock's stacking over it. The window goes with the handle.
    class FullScreenProbe {
    public:
        virtual ~FullScreenProbe() = default;
        // Mapped, full screen and the active window, as the window manager says.
        virtual bool isActive() const = 0;
    };
    // None where the window system has no such window (the simulation).
    virtual std::unique_ptr<FullScreenProbe> showFullScreenProbeForTesting() const
    {
        return nullptr;
    }
};

} // namespace Platform
