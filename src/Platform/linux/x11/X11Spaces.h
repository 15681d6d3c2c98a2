#pragma once

#include "Platform/Spaces.h"
#include "Platform/linux/x11/X11PropertyChanges.h"

#include <QSet>

#include <memory>

#include <xcb/xcb.h>

namespace Platform::linux_backend {

// Spaces as EWMH desktops. The active Space is _NET_CURRENT_DESKTOP; it counts as full-screen
// while the active window (_NET_ACTIVE_WINDOW) belongs to another application and is in the
// _NET_WM_STATE_FULLSCREEN state. Changes are seen through property notifications on the root
// window and on the active window, and, once someone listens for fullScreenWindowsChanged, on
// every other program's client seen full screen (one that is not active leaves full screen
// without a word on the root), watched only once someone listens.
class X11Spaces final : public Spaces {
    Q_OBJECT
public:
    ~X11Spaces() override;
    bool isAvailable() const override;
    std::optional<quint64> activeSpace() const override;
    bool isFullScreenSpace() const override;
    // Any client of another application in the full-screen state, not hidden, mapped and on the
    // current desktop (or on every one).
    bool fullScreenWindowShows() const override;
    bool isOnActiveSpace(const QWidget* window) const override;
    void moveToActiveSpace(QWidget* window) override;
    // A window on every desktop is one of _NET_WM_DESKTOP 0xFFFFFFFF, in the sticky state where
    // the window manager knows it; the window manager forgets both when the window is
    // unmapped, so they are said again before every map and asked for again once it is mapped.
    void joinAllSpaces(QWidget* window) override;
    bool isOnAllSpaces(const QWidget* window) const override;

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void propertyChanged(const xcb_property_notify_event_t& notify);
    void watch();
    void watchActiveWindow();
    void watchClients();
    void checkForChange();
    std::unique_ptr<x11::PropertyChanges> watch_;
    quint32 watchedActive_ = 0;
    std::optional<quint64> lastSpace_;
    bool lastFullScreen_ = false;
    // Whether someone listens for fullScreenWindowsChanged, and its last answer.
    bool watchingFullScreenWindows_ = false;
    bool lastFullScreenShows_ = false;
    // Other programs' clients seen full screen, whose states are heard while someone listens
    // for fullScreenWindowsChanged.
    QSet<quint32> watchedClients_;
};

} // namespace Platform::linux_backend
