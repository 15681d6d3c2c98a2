#pragma once

// Simulations of the window-system services the floating panels use: panels that are plain
// offscreen widgets, a scripted window list, Spaces switched by the test, a display that
// sleeps on request and a pointer whose buttons and moves the test drives.

#include "Platform/DisplaySleep.h"
#include "Platform/PanelWindows.h"
#include "Platform/Pointer.h"
#include "Platform/Spaces.h"
#include "Platform/WindowList.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <map>
#include <set>

namespace Platform::sim {

class SimScreens;

class SimPanelWindows final : public PanelWindows {
    Q_OBJECT
public:
    bool compositing = true;
    QPointer<QWidget> keyWindow;
    int keyRequests = 0;
    // True: a request is granted only by `grantPendingKey()`, as a window system that hands
    // over the keyboard a moment later does.
    bool keyArrivesLater = false;
    QPointer<QWidget> pendingKey;
    QList<QWidget*> lastRaised;

    bool isCompositing() const override { return compositing; }
    // A compositor starts or stops.
    void setCompositing(bool on)
    {
        if (compositing == on)
            return;
        const bool blurredBefore = blursBehind();
        compositing = on;
        emit compositingChanged(on);
        if (blursBehind() != blurredBefore)
            emit blurChanged(blursBehind());
    }
    // Whether the compositor blurs behind the windows (off: the plates cover them).
    bool blurs = false;
    bool blursBehind() const override { return compositing && blurs; }
    void setBlurs(bool on)
    {
        const bool before = blursBehind();
        blurs = on;
        if (blursBehind() != before)
            emit blurChanged(blursBehind());
    }
    void requestKey(QWidget* window, bool userAction) override;
    bool isKey(const QWidget* window) const override { return window && keyWindow == window; }
    bool isPartlyVisible(const QWidget* window) const override;
    // Another window covers the panel wholly (or no longer does).
    void setCovered(QWidget* window, bool covered);
    // Another application takes the keyboard.
    void resignKey();
    void grantPendingKey();

protected:
    void prepareNative(QWidget* window) override;
    void prepareKeyNative(QWidget* window) override;
    void applyIgnoresMouseEvents(QWidget*, bool) override {}
    void applyLevel(QWidget*, int) override {}
    void raiseNative(const QList<QWidget*>& windows) override { lastRaised = windows; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> covered_;
};

// Our own panels come from the panel simulation's stacking; `others` are windows of other
// applications, all lying above our panels, nearest first.
class SimWindowList final : public WindowList {
public:
    explicit SimWindowList(const PanelWindows& panels) : panels_(panels) {}
    QList<Window> others;
    // Other programs' windows in front of all of ours (their menus, say), front to back.
    QList<Window> foreign;
    bool readable = true;
    std::optional<QList<Window>> windowsAbove(const QWidget* window) const override;
    std::optional<QList<Window>> onScreen() const override;

private:
    const PanelWindows& panels_;
};

class SimSpaces final : public Spaces {
    Q_OBJECT
public:
    bool available = true;
    quint64 active = 1;
    bool fullScreen = false;
    std::map<const QWidget*, quint64> spaceOf;

    bool isAvailable() const override { return available; }
    std::optional<quint64> activeSpace() const override;
    bool isFullScreenSpace() const override { return available && fullScreen; }
    bool isOnActiveSpace(const QWidget* window) const override;
    void moveToActiveSpace(QWidget* window) override { spaceOf[window] = active; }
    std::set<const QWidget*> onAllSpaces;
    void joinAllSpaces(QWidget* window) override { onAllSpaces.insert(window); }
    bool isOnAllSpaces(const QWidget* window) const override;
    // The user switches to another Space.
    void switchTo(quint64 space, bool isFullScreen = false);
};

class SimDisplaySleep final : public DisplaySleep {
public:
    bool asleep = false;
    QStringList keptAwakeFor;
    bool isMainDisplayAsleep() const override { return asleep; }
    void keepAwake(const QString& reason) override
    {
        asleep = false;
        keptAwakeFor.append(reason);
    }
};

class SimPointer final : public Pointer {
public:
    Qt::MouseButtons buttons = Qt::NoButton;
    Qt::MouseButtons pressedButtons() const override { return buttons; }
    int addGlobalMoveMonitor(MoveHandler handler) override;
    int addLocalMoveMonitor(MoveHandler handler) override;
    void removeMonitor(int token) override { handlers_.erase(token); }
    int monitorCount() const override { return static_cast<int>(handlers_.size()); }
    // The pointer moved: every monitor hears of it.
    void moved();
    // Records the point, puts the screens' pointer there and tells the monitors.
    bool moveTo(ScreenPoint point) override;

    QList<ScreenPoint> moves;
    // The screens whose pointer location follows `moveTo` (set by the simulation).
    SimScreens* screens = nullptr;

private:
    std::map<int, MoveHandler> handlers_;
    int next_ = 1;
};

} // namespace Platform::sim
