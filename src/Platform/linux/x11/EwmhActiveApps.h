#pragma once

#include "Platform/ActiveApps.h"
#include "Platform/linux/x11/X11PropertyChanges.h"

#include <memory>

namespace Platform::linux_backend {

// The frontmost app from the window manager's `_NET_ACTIVE_WINDOW` on the root window and the
// `_NET_WM_PID` of that window; activations are heard as property notifications on the root
// once `startWatching()` ran. Activating asks the window manager with a `_NET_ACTIVE_WINDOW`
// message (as a pager would, so focus-stealing rules let it through), or sets the input focus
// directly when no window manager offers that. Without an X connection there is no frontmost
// app and our own keyboard is what Qt's focus window says.
class EwmhActiveApps final : public ActiveApps {
    Q_OBJECT
public:
    ~EwmhActiveApps() override;
    std::optional<App> frontmost() const override;
    bool isRunning(const App& app) const override;
    bool activate(const App& app) override;
    bool ownsKeyboard() const override;
    void startWatching() override;

private:
    void activeWindowChanged();
    std::unique_ptr<x11::PropertyChanges> watch_;
    quint64 lastActive_ = 0;
};

} // namespace Platform::linux_backend
