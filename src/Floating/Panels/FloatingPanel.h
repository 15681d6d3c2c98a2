#pragma once

#include "Floating/Panels/FloatingHitRegions.h"
#include "Platform/Geometry.h"

#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The window every floating tool lives in (and the navigation capsule, the floating Shelf
// and the floating KavoDock): frameless, transparent, without shadow, never taking the focus
// from the app the user works in. Only the parts of its content that registered a hit region
// take the mouse; elsewhere clicks go through to the windows below. While on screen it tracks
// the pointer 60 times a second and switches between click-through and capture as the pointer
// enters or leaves a region; while click-through, the window system still hands it a press on
// a region, so a click that comes with the pointer's move onto it is never lost.
//
// It also routes keys (the tool's key handler, a key-equivalent handler, Escape), can hold back
// the first click that makes it key and replay it a moment later, ignores tiny size changes
// that its owner did not make, reports larger ones, and can step aside to the normal level
// while a system prompt is up.
//
// Events reach it through its window, as the window system delivers them, or from `sendEvent`
// (the self-check hands in-process events that way). Main thread only.
class FloatingPanel final : public QWidget {
    Q_OBJECT
public:
    using KeyHandler = std::function<bool(const QKeyEvent&)>;
    using MouseHandler = std::function<bool(const QMouseEvent&)>;

    // The content view `host` fills the panel; the panel owns it from now on.
    FloatingPanel(QSize size, QWidget* host, std::shared_ptr<FloatingHitRegions> regions,
                  bool movable);
    ~FloatingPanel() override;

    // The panel a widget lives in, none outside every panel.
    static FloatingPanel* of(const QWidget* widget);
    // How long a held-back first click waits before it is replayed.
    static constexpr int replayDelayMilliseconds = 50;

    FloatingHitRegions& regions() const { return *regions_; }
    const std::shared_ptr<FloatingHitRegions>& sharedRegions() const { return regions_; }
    QWidget* contentView() const { return content_; }
    bool isMovable() const { return movable_; }

    // Set by the owner after creating the panel.
    KeyHandler keyHandler;
    std::function<void()> cancelHandler;
    KeyHandler keyEquivalentHandler; // consulted only while the panel is key
    MouseHandler mouseEventHandler;  // left down, up and drag, before the views
    // Told of a size change the owner did not make, on a later turn: old frame, new size.
    std::function<void(const Platform::ScreenRect&, QSize)> onOutsideResize;
    // Told when a screen capture that took the panel out of the picture is over.
    std::function<void()> onCaptureEnded;
    bool keyHandlerFirst = false;
    bool defersFirstClick = false;
    // Set by the owner around its own frame changes: never filtered, never reported.
    bool hostIsSizing = false;
    // Whether the owner set this frame since the last move it did not make. The window system
    // reports each frame set here back later, and under load after newer ones: such a report
    // is old news, not a move by the user.
    bool isOwnerFrame(const Platform::ScreenRect& frame) const;
    void forgetOwnerFrames() { ownerFrames_.clear(); }

    // Counters for the self-check; they only grow.
    int outsideResizes() const { return outsideResizes_; }
    int replayedFirstClicks() const { return replayedFirstClicks_; }

    bool swallowingClick() const { return swallowingClick_; }
    bool textFocusedByClick() const { return textFocusedByClick_; }
    bool keyRequested() const { return keyRequested_; }
    std::optional<int> levelBeforeStepAside() const { return levelBeforeStepAside_; }
    bool hasDeferredClick() const { return deferredClick_.has_value(); }
    bool isReplayingClick() const { return replayingClick_; }

    // Takes every mouse event whatever the regions while set.
    bool holdsMouse() const { return holdsMouse_; }
    void setHoldsMouse(bool holds);

    // The window, in the y-up screen space.
    Platform::ScreenRect frame() const;
    void setFrame(const Platform::ScreenRect& frame, bool display = true);
    int level() const;
    void setLevel(int level);
    double alphaValue() const { return windowOpacity(); }
    void setAlphaValue(double alpha) { setWindowOpacity(alpha); }
    bool isKey() const;
    bool canBecomeKey() const;
    bool ignoresMouseEvents() const;
    bool isOnActiveSpace() const;

    void stepAside();
    // `openedByUser`: the user's own act shows the panel (its shortcut, the bar, the
    // navigation), so it may take the keyboard from the window the user works in. A panel
    // asked while a press, click or key of the user's is being delivered to any panel (the
    // event editor opened by a button of its tool) counts as opened by the user too.
    void requestKey(bool openedByUser = false);
    void discardDeferredClick() { deferredClick_.reset(); }
    bool isTracking() const { return !moveMonitors_.empty(); }

    void orderFrontRegardless();
    // The user asked for this panel (its shortcut, the bar, the navigation): it comes above
    // every tool's panel, whatever their tiers, so what the user asked for is never left under
    // another tool while it holds the keyboard.
    void orderFrontAsked();
    void orderOut();
    void startTracking();
    void updateMouseCapture();
    void replayDeferredClick();
    // Hands an event to the panel as its window would receive it; true when it was delivered
    // to the content (false: dropped, held back or consumed by a handler).
    bool sendEvent(QEvent* event);
    void cancelOperation();

signals:
    // The window moved (by anyone).
    void moved();
    // The content's wanted size (margins included) changed.
    void contentSizeChanged(QSize size);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showOnActiveSpace();
    // What the routing decided for one event.
    enum class Route { deliver, drop };
    Route route(QEvent* event);
    bool deliver(QEvent* event);
    void endStepAside();
    void stopTracking();
    void syncClickableRegion();
    bool isTextFieldFocused() const;
    void diagnose(const QByteArray& line) const;
    static bool diagnostics();

    std::shared_ptr<FloatingHitRegions> regions_;
    QPointer<QWidget> content_;
    bool movable_ = false;
    std::vector<int> moveMonitors_;
    bool swallowingClick_ = false;
    bool textFocusedByClick_ = false;
    bool keyRequested_ = false;
    std::optional<int> levelBeforeStepAside_;
    int outsideResizes_ = 0;
    QList<Platform::ScreenRect> ownerFrames_;
    bool holdsMouse_ = false;
    bool captureQueued_ = false; // a capture update waits for the next turn of the event loop
    int replayedFirstClicks_ = 0;
    // A held mouse event by value, not a clone: a clone's point shares its state with the
    // device's live point, which later motions move, so a press replayed after them would
    // land where the pointer went meanwhile.
    struct HeldMouse {
        explicit HeldMouse(const QMouseEvent& event);
        std::unique_ptr<QMouseEvent> make() const;
        QEvent::Type type;
        QPointF position, scenePosition, globalPosition;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        const QPointingDevice* device;
        quint64 timestamp;
    };
    std::optional<std::vector<HeldMouse>> deferredClick_;
    bool replayingClick_ = false;
    bool inDelivery_ = false;
    bool lastDelivered_ = false;
    bool applyingFrame_ = false;
    // The event being routed, for `canBecomeKey`.
    const QEvent* currentEvent_ = nullptr;
    // How many presses, releases and keys are being routed in panels just now.
    static inline int userInputsInRouting_ = 0;
    QSize lastContentSize_;
    // The shapes last handed to the window system as the clickable region.
    QHash<QString, FloatingHitRegions::Shape> clickableShapes_;
};
