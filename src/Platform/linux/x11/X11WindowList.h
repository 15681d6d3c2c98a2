#pragma once

#include "Platform/WindowList.h"

namespace Platform {
class PanelWindows;
}

namespace Platform::linux_backend {

// The windows above one of ours from the window manager's stacking (_NET_CLIENT_LIST_STACKING)
// with their opacity (_NET_WM_WINDOW_OPACITY), frame and desktop; our own panels answer their
// level and opacity from the app. Without a window manager, or for a window it does not list,
// only our own stacking is known.
class X11WindowList final : public WindowList {
public:
    explicit X11WindowList(const PanelWindows& panels) : panels_(panels) {}
    std::optional<QList<Window>> windowsAbove(const QWidget* window) const override;
    // Layer of another program's override-redirect window (a menu or a popup).
    static constexpr int popupLayer = 101;
    std::optional<QList<Window>> onScreen() const override;
    std::optional<bool> standsAboveFullScreen(const QWidget* window) const override;
    std::unique_ptr<FullScreenProbe> showFullScreenProbeForTesting() const override;

private:
    QList<Window> ownWindowsAbove(const QWidget* window) const;
    const PanelWindows& panels_;
};

} // namespace Platform::linux_backend
