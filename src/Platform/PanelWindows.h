#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegion>

#include <optional>

class QWidget;

namespace Platform {

// The native side of the floating panels: frameless tool windows that do not take the focus
// on their own, click-through, window levels and their stacking, and key status.
//
// Levels are ours: the window system only knows "above normal windows" (level > 0) or not, so
// this class keeps every panel's level and, whenever a panel comes forward, restacks so that
// no panel of a lower level covers one of a higher level. Main thread only; a panel is
// forgotten when its widget is destroyed.
class PanelWindows : public QObject {
    Q_OBJECT
public:
    ~PanelWindows() override = default;

    // Makes a new top-level widget a panel (before it is first shown): frameless, a tool
    // window, never focused by the window manager, translucent where a compositor runs, and
    // click-through until told otherwise.
    void prepare(QWidget* window, int level);
    // An ordinary window of ours (titled, focusable, clickable: the settings window) that takes
    // part in the levels: kept in our stacking at `level`, above the window manager's normal
    // windows while its level is above 0, and above every panel of a lower level.
    void adopt(QWidget* window, int level);
    virtual bool isCompositing() const = 0;
    // Whether the running compositor blurs what lies behind the windows that ask it to (a
    // compositor that announces it does, and has not stopped). Only then may a panel's plates
    // let the windows behind them through; otherwise they cover them wholly, for the words of
    // another window would read through the panel's own. `blurChanged` tells of a change.
    virtual bool blursBehind() const { return false; }

    // The level of the key-taking panels (the list panels under the status items).
    static constexpr int keyPanelLevel = 3;
    // A window that carries this property set to true (the password prompt) never makes a
    // key-taking panel give up: the panel stays while the window has the keyboard.
    static constexpr const char* keepsKeyPanelsProperty = "tolvaneKeepsKeyPanels";
    // Makes a new top-level widget a key-taking panel (before it is first shown): frameless, at
    // `keyPanelLevel`, on every desktop, kept out of the taskbar and taking clicks. Unlike the
    // other panels it may hold the keyboard; `requestKey` gives it the keyboard when it shows.
    void prepareKeyPanel(QWidget* window);
    bool isKeyPanel(const QWidget* window) const;

    // While a panel ignores mouse events every click outside its clickable region falls
    // through to the window below.
    void setIgnoresMouseEvents(QWidget* window, bool ignores);
    bool ignoresMouseEvents(const QWidget* window) const;
    // The parts of a click-through panel that still take a press (window coordinates; empty:
    // none). The window system routes a press there to the panel itself, so a click that comes
    // with the pointer's first move onto them, before anyone had time to turn capture on, is
    // not lost to the window below.
    void setClickableRegion(QWidget* window, const QRegion& region);
    QRegion clickableRegion(const QWidget* window) const;
    // The plates of a panel: the parts it paints (window coordinates). Without a compositor
    // the window system cannot show the rest of a panel transparent, so the panel then shows
    // its plates only and the desktop stays in sight everywhere else. Unset (the default):
    // the whole window shows.
    void setPlateRegion(QWidget* window, std::optional<QRegion> plates);
    std::optional<QRegion> plateRegion(const QWidget* window) const;
    // Whether the panel shows its plates only just now: it has plates and no compositor draws
    // its transparency (none runs, or the window was made opaque before one started).
    bool showsPlatesOnly(const QWidget* window) const;

    // Whether a press at `global` (Qt's global coordinates) lands in a window of ours: one that
    // is shown there and takes the press (a click-through panel only on its clickable region
    // or while it captures the mouse). Menus and other windows of ours count wherever they are.
    bool isOwnWindowAt(QPoint global) const;

    void setLevel(QWidget* window, int level);
    int level(const QWidget* window) const;
    // Brings the panel to the front of its level; panels of higher levels stay above it.
    void orderFront(QWidget* window);
    // Brings the panel the user asked for to the front of every panel up to level `through`
    // as well: a tool opened by its shortcut is never left under a panel of a higher tier.
    // It stays there until another panel comes forward; panels above `through` stay above it.
    void orderFrontAsked(QWidget* window, int through);
    // Our visible panels, bottom first.
    QList<QWidget*> stackingOrder() const;
    // A panel that belongs to another one (a tool's event editor to the tool): brought forward
    // with its owner, right above it, so the owner never covers it. None: `owner` null.
    void setOwner(QWidget* window, QWidget* owner);

    // While set, the panel stands above every other window, a focused full-screen window of
    // another program included (the Kavo Dock over a full-screen program and during a drag).
    // A window manager keeps a focused full-screen window above every window it manages, so
    // on X11 the panel is left out of its management meanwhile: a shown panel is mapped anew.
    void setAboveFullScreen(QWidget* window, bool above);
    bool isAboveFullScreen(const QWidget* window) const;

    // Asks for the keyboard. On X11 a panel takes the input focus from another application's
    // window only for the user's own act (`userAction`: opening it by its shortcut, the bar or
    // the navigation, a click or key in it), or when one of our windows already has it: a panel
    // that shows by itself never steals the focus the user works in. A panel that took it gives
    // it back to that window when it hides.
    virtual void requestKey(QWidget* window, bool userAction) = 0;
    virtual bool isKey(const QWidget* window) const = 0;
    // The panel is going away (it hides after a fade): the window that had the keyboard before
    // the panel took it gets it back now. A hidden panel gives it back by itself.
    virtual void handKeyBack(QWidget*) {}
    // Another application's window is being brought forward on the user's behalf (a launcher's
    // click): a panel that hides after it gives nothing back, or it would take that window's
    // keyboard away again.
    virtual void forgetKeyReturn() {}

    // Whether a panel can be seen at least in part: shown, mapped, on the current desktop and
    // not wholly covered by other windows (under a compositor every mapped panel counts).
    // `occlusionChanged` tells when the answer may have changed.
    virtual bool isPartlyVisible(const QWidget* window) const;

signals:
    // `window` is now the key panel.
    void becameKey(QWidget* window);
    // `window`, one of our panels, lost the keyboard: to another window of ours or to another
    // application's.
    void resignedKey(QWidget* window);
    // `window`, one of our panels, was shown, hidden, covered or uncovered.
    void occlusionChanged(QWidget* window);
    // A compositor started or stopped.
    void compositingChanged(bool compositing);
    // `blursBehind` changed: a compositor that blurs started or stopped, or began or ceased
    // to blur.
    void blurChanged(bool blurs);

protected:
    struct State {
        int level = 0;
        bool ignoresMouse = true;
        bool takesKey = false;
        QRegion clickable = QRegion();
        std::optional<QRegion> plates = std::nullopt;
        bool aboveFullScreen = false;
        QPointer<QWidget> owner = nullptr;
    };
    virtual void prepareNative(QWidget* window) = 0;
    virtual void prepareKeyNative(QWidget* window) = 0;
    // For a window given to `adopt`: the window manager maps and focuses it itself, but the
    // keyboard it took over from a panel of ours goes back, as a panel's does, when it hides.
    virtual void adoptNative(QWidget*) {}
    virtual void applyIgnoresMouseEvents(QWidget* window, bool ignores) = 0;
    virtual void applyLevel(QWidget* window, int level) = 0;
    // Raise these windows, in this order (each ends above the ones before it).
    virtual void raiseNative(const QList<QWidget*>& windows) = 0;
    // Shows the whole window or its plates only, as `showsPlatesOnly` says.
    virtual void applyPlateRegion(QWidget*) {}
    virtual void applyAboveFullScreen(QWidget*, bool) {}
    const State* state(const QWidget* window) const;
    // Every window given plates, for a change of the compositor.
    QList<QWidget*> windowsWithPlates() const;
    // Every window prepared, adopted or made a key panel, and still alive.
    QList<QWidget*> windows() const;

private:
    void place(QWidget* window);
    QHash<const QWidget*, State> states_;
    QList<QPointer<QWidget>> order_; // bottom first, every panel ever prepared and alive
};

} // namespace Platform
