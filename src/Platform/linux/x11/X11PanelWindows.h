#pragma once

#include "Platform/PanelWindows.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <optional>

#include <xcb/xcb.h>

class QTimer;

namespace Platform::linux_backend {

// Panels as X11 windows: Qt frameless tool windows that the window manager never focuses,
// kept above normal windows (_NET_WM_STATE_ABOVE) except at level 0, click-through through an
// input shape (SHAPE extension) that holds only the clickable region, and their level
// published as "_TOLVANE_WINDOW_LEVEL" so that tests and tools can read it. While no
// compositor owns the "_NET_WM_CM_S0" selection a panel with plates takes their shape (a
// bounding shape), and it follows the selection's owner as compositors start and stop.
// Without an X connection it keeps the state only.
class X11PanelWindows final : public PanelWindows {
    Q_OBJECT
public:
    X11PanelWindows();
    ~X11PanelWindows() override;
    bool isCompositing() const override;
    // A compositor runs and announces its blur behind windows on the root window (the
    // "_KDE_NET_WM_BLUR_BEHIND_REGION" property, as KWin's blur does while it is loaded). A
    // compositor that says nothing of it (picom, whose blur is off unless configured) counts as
    // not blurring: its plates then cover what is behind.
    bool blursBehind() const override;
    void requestKey(QWidget* window, bool userAction) override;
    bool isKey(const QWidget* window) const override;
    void handKeyBack(QWidget* window) override { giveBackKey(window); }
    void forgetKeyReturn() override
    {
        returnFocus_ = 0;
        returnActive_ = 0;
    }
    bool isPartlyVisible(const QWidget* window) const override;

protected:
    void prepareNative(QWidget* window) override;
    void prepareKeyNative(QWidget* window) override;
    void adoptNative(QWidget* window) override;
    void applyIgnoresMouseEvents(QWidget* window, bool ignores) override;
    void applyLevel(QWidget* window, int level) override;
    void raiseNative(const QList<QWidget*>& windows) override;
    void applyPlateRegion(QWidget* window) override;
    void applyAboveFullScreen(QWidget* window, bool above) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchFocus();
    void applyAbove(QWidget* window, bool above);
    void applyKeyPanelStates(QWidget* window);
    void takeFocus(QWidget* window);
    // Keeps the other application's window that holds the keyboard, before a panel takes it:
    // the answers to the question asked when the panel was asked for the key, or to one asked
    // now.
    void rememberReturnFocus();
    void askReturnFocus();
    void dropReturnFocusQuestion();
    // A panel that had the keyboard hides: the window it came from gets it back.
    void giveBackKey(QWidget* window);
    bool ownsInputFocus() const;
    // Whether the server's input focus is in the window, not what the toolkit last heard.
    static bool holdsInputFocus(const QWidget* window);
    static bool isOwnNative(quint32 window);
    void watchVisibility(QWidget* window);
    void visibilityNotified(quint32 window, quint8 state);
    void watchCompositor();
    void compositorOwnerChanged();
    void rootPropertyChanged(quint32 atom);
    void followBlur();
    // Asks the compositor to blur behind the window's plates (the whole window without plates)
    // while it blurs and the window is translucent; takes the request back otherwise.
    void applyBlurRequest(QWidget* window);
    void installEventFilterOnce();
    bool watchingCompositor_ = false;
    // The compositor's selection and the root window's properties are followed by their
    // events: `compositing_` and `windowManager_` hold the answers.
    bool followsCompositor_ = false;
    bool compositing_ = false;
    bool windowManager_ = false;
    bool blurAnnounced_ = false;
    bool blurs_ = false;
    quint8 fixesFirstEvent_ = 0;
    bool watchingFocus_ = false;
    QPointer<QWidget> pendingFocus_;
    // Who had the keyboard and which client was active, asked and not yet read.
    struct ReturnFocusQuestion {
        xcb_get_input_focus_cookie_t focus;
        xcb_get_property_cookie_t active;
    };
    std::optional<ReturnFocusQuestion> returnFocusQuestion_;
    QPointer<QWidget> focused_; // the panel of ours that holds the keyboard
    QSet<const QObject*> adopted_;
    // The window that had the keyboard before our panel took it, and its client as the window
    // manager named it active (XCB_NONE: none to give back).
    quint32 returnFocus_ = 0;
    quint32 returnActive_ = 0;
    // The last VisibilityNotify state of each panel's window.
    QHash<quint32, quint8> visibility_;
    // What the window manager kept on a panel's window (its states and desktop) when the panel
    // left its management to stand above full screen: said again when it comes back.
    struct Managed {
        QList<xcb_atom_t> states;
        std::optional<quint32> desktop;
    };
    QHash<quint32, Managed> managedBefore_;
    // A panel's window that is to stand above full screen while the window manager still keeps
    // it: unmapped and asked to be let go, it is mapped again as a window of our own only once
    // the manager has withdrawn it (WM_STATE withdrawn or gone, back on the root window, off
    // _NET_CLIENT_LIST) or, should it never say so, at the deadline. A manager that lets go of
    // a window mapped before that unmaps it again as it withdraws it.
    struct Release {
        QPointer<QWidget> window;
        qint64 deadline = 0; // on the monotonic clock, in milliseconds
    };
    QHash<quint32, Release> releasing_;
    QTimer* releaseTimer_ = nullptr;
    void startRelease(QWidget* window, quint32 native);
    void awaitRelease(QWidget* window, quint32 native);
    // Takes the release of one window a step on: done, still waiting, or the window mapped
    // again meanwhile (the toolkit showed it anew) and asked to be let go once more.
    void followRelease(quint32 native);
    void followReleases();
    // A map, unmap, reparent or WM_STATE change of one of our windows, as the server told it.
    void windowNotified(quint32 window, bool unmapped);
    // The window as ours above full screen: override-redirect, mapped while the panel is
    // shown, at the top of the stacking.
    void standAsOwn(QWidget* window, quint32 native);
    class VisibilityFilter;
    VisibilityFilter* visibilityFilter_ = nullptr;
};

} // namespace Platform::linux_backend
