#pragma once

#include <QObject>

#include <optional>

class QWidget;

namespace Platform {

// Virtual desktops ("Spaces"): which one is active, whether the active one is taken by a
// full-screen application, and whether a window lies on it. On X11 a Space is an EWMH
// desktop and a full-screen Space is an active window of another application in the
// full-screen state. Main thread only.
class Spaces : public QObject {
    Q_OBJECT
public:
    ~Spaces() override = default;

    // False when the window system does not say which desktop is active.
    virtual bool isAvailable() const = 0;
    virtual std::optional<quint64> activeSpace() const = 0;
    // Unknown counts as not full-screen.
    virtual bool isFullScreenSpace() const = 0;
    // Whether a full-screen window of another application shows on the active Space, whether
    // it is the active window or not: with nothing else focused a window manager keeps it in
    // front of every window it manages, as when it is active.
    virtual bool fullScreenWindowShows() const { return isFullScreenSpace(); }
    virtual bool isOnActiveSpace(const QWidget* window) const = 0;
    // Called before a hidden panel is shown, so that it opens on the active Space.
    virtual void moveToActiveSpace(QWidget* window) = 0;
    // Puts a top-level window on every Space, full-screen ones included, from its next showing
    // on and however often it is hidden and shown again (the bar, Kavo Dock).
    virtual void joinAllSpaces(QWidget* window) = 0;
    // Whether the window system has the window on every Space now: read from what the window
    // manager keeps on the window itself, never from a wish of ours; false while it is hidden.
    virtual bool isOnAllSpaces(const QWidget* window) const = 0;

signals:
    // The active Space changed, or its full-screen state did.
    void activeSpaceChanged();
    // What `fullScreenWindowShows()` answers changed.
    void fullScreenWindowsChanged();
};

} // namespace Platform
