#pragma once

#include "AppSupport/Installed.h"
#include "Platform/Geometry.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

// What the usage hints ask of the pointer: whether it still rests within the area around its
// control, and whether a mouse button is down as the delay ends (a drag shows no hint). The
// pointer's own answers by default; the self-check and tests install a
// `ScriptedHoverHintPointer`. Main thread only.
class HoverHintPointer : public Installed<HoverHintPointer> {
public:
    virtual ~HoverHintPointer() = default;
    virtual bool restsWithin(const Platform::ScreenRect& area);
    virtual bool buttonsHeld();
};

// Answers the self-check sets, asking the pointer for the rest.
class ScriptedHoverHintPointer final : public HoverHintPointer {
public:
    // The pointer counts as resting on the control wherever it is.
    bool resting = false;
    // The answer to "is a mouse button down"; none asks the pointer.
    std::optional<bool> buttonsDown;

    bool restsWithin(const Platform::ScreenRect& area) override
    {
        return resting || HoverHintPointer::restsWithin(area);
    }
    bool buttonsHeld() override
    {
        return buttonsDown ? *buttonsDown : HoverHintPointer::buttonsHeld();
    }
};

// The app-wide usage hints: a short description of a control, in a small capsule just below
// it, once the pointer has rested on the control for 0.7 s, with the control's shortcut in a
// pill when it has one. One service owns the single hint window; at most one hint exists, and
// a new request replaces the old one. A click, key press or scroll ends a hint (and one that
// is still waiting); so does the pointer moving more than 3 pt off the control or the control
// leaving the screen, which a watchdog checks every 0.2 s while a hint shows.
//
// Controls ask through `hoverHint` (widgets), `StatusItemHint` (status-item buttons) or by
// calling `hover` and `leave` with an owner id of their own. The user's "Show Usage Hints"
// switch decides whether any hint shows. Main thread only.
//
// Time comes from `Platform::clock()`'s monotonic clock; the timers only wake the service, and
// `tick()` runs whatever is due at the clock's "now", so tests drive it without waiting.
class HoverHints final : public QObject {
    Q_OBJECT
public:
    // The control's rectangle on screen (y-up), or none while it is not on screen.
    using Anchor = std::function<std::optional<Platform::ScreenRect>()>;

    static constexpr int delayMilliseconds = 700;
    static constexpr int watchdogMilliseconds = 200;
    static constexpr double margin = 6;
    // How far the pointer may drift off the control before the hint goes.
    static constexpr double drift = 3;

    static HoverHints& shared();
    // Ends any hint and forgets the switch.
    static void resetSharedForTesting();

    // Ends any earlier hint, then (with the switch on) waits 0.7 s and shows this one.
    void hover(const QUuid& id, const QString& text, const std::optional<QString>& shortcut,
               Anchor anchor);
    // Ends the hint only when `id` owns it.
    void leave(const QUuid& id);
    // Ends whatever hint is waiting or shown.
    void cancel();
    // The text of the hint on screen; none while no hint shows.
    const std::optional<QString>& shownText() const { return shownText_; }

    // The screen area a hint near `rect` may use: the visible frame of the screen holding the
    // rectangle's midpoint when it holds the midpoint too, else that screen's whole frame (so
    // an anchor in the menu bar gets the whole screen).
    static Platform::ScreenRect screen(const Platform::ScreenRect& containing);
    // The hint window's frame for `size`: 6 pt below the anchor, above it when there is no
    // room below, centred on it and kept 6 pt inside the screen area.
    static Platform::ScreenRect placement(Platform::ScreenSize size,
                                          const Platform::ScreenRect& anchor,
                                          const Platform::ScreenRect& screen);

    // The user's switch. Until the app model hands it over, the stored "ui.showUsageHints"
    // decides (on when absent or not a Boolean).
    void setUsageHintsSwitch(std::function<bool()> isOn);
    bool usageHintsOn() const;

signals:
    // The user's switch changed; whoever shows a hint of its own reads `usageHintsOn` again.
    void usageHintsChanged();

public:
    // Runs what is due now: the delayed show, a watchdog pass.
    void tick();

    std::optional<QUuid> owner() const { return owner_; }
    bool isWaiting() const { return pendingDeadline_.has_value(); }
    bool isWatching() const { return watchdogDue_.has_value(); }
    bool hasMonitors() const { return localMonitorInstalled_; }
    // The hint window; none before the first hint showed.
    QWidget* panel() const { return panel_.data(); }
    int showCount() const { return showCount_; }

private:
    HoverHints();
    void installMonitors();
    void removeMonitors();
    void runDelayedShow();
    void show(const QString& text, const std::optional<QString>& shortcut,
              const Platform::ScreenRect& below);
    void watchOnce();
    void armPendingTimer();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::optional<QUuid> owner_;
    QString text_;
    std::optional<QString> shortcut_;
    Anchor anchor_;
    // On the platform's monotonic clock, in milliseconds.
    std::optional<qint64> pendingStart_;
    std::optional<qint64> pendingDeadline_;
    std::optional<qint64> watchdogLast_;
    std::optional<qint64> watchdogDue_;
    std::optional<QString> shownText_;
    QTimer pendingTimer_;
    QTimer watchdogTimer_;
    bool localMonitorInstalled_ = false;
    std::optional<int> globalMonitor_;
    QPointer<QWidget> panel_;
    std::function<bool()> usageHintsSwitch_;
    int showCount_ = 0;
};

// A widget as the anchor of a hint: its rectangle on screen while its window is visible.
HoverHints::Anchor hintAnchor(QWidget* widget);

// Gives `control` a usage hint: the pointer entering it asks for the hint, leaving it or the
// control going away ends it. The text is also the control's accessibility description,
// whether hints are on or not.
void hoverHint(QWidget* control, const QString& text,
               const std::optional<QString>& shortcut = std::nullopt);
