#pragma once

#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Platform/Geometry.h"
#include "Platform/Screens.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QVariantAnimation;

// Owns the floating panel of one tool and its life on screen: builds the panel from the
// tool's content, shows it with a short fade on the screen under the pointer at the tool's
// opening position, remembered origin or screen edge, clear of the other small tools, follows
// size changes of the content, remembers where the user dragged it, fades it out on close,
// keeps one panel per Space, waits while a full-screen application is in front, and answers
// whether the tool is visible or frontmost. Every feature that opens a tool goes through its
// host; the hosts are made by `FloatingTools` and live for the whole run. Main thread only.
class FloatingToolHost final : public QObject {
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget*()>;
    using KeyHandler = FloatingPanel::KeyHandler;

    // How the current position came about.
    enum class PlacementState { atPreference, adjusted, free };

    // The transparent margin around a tool's content inside its panel.
    static constexpr double contentMargin = 28;
    static constexpr int fadeInMilliseconds = 180;
    static constexpr int fadeOutMilliseconds = 140;
    static constexpr int moveMilliseconds = 320;
    // How long a panel stays at a frame the host did not set before the move counts as the
    // user's.
    static constexpr int moveSettleMilliseconds = 100;

    explicit FloatingToolHost(FloatingToolID tool, QObject* parent = nullptr);
    ~FloatingToolHost() override;

    // The hit regions of a host without a panel.
    static const std::shared_ptr<FloatingHitRegions>& noRegions();
    // The host of the panel a view lives in; none outside every tool panel.
    static FloatingToolHost* of(const QWidget* widget);

    FloatingToolID tool() const { return tool_; }
    FloatingCollectionLayout& layout() { return layout_; }
    const FloatingCollectionLayout& layout() const { return layout_; }

    // Read when a panel is built or a key is handled, so they may be set at any time.
    ContentFactory makeContent;
    KeyHandler keyHandler;
    std::function<void()> cancelHandler; // none: Escape closes the tool
    std::function<void()> beforeClose;   // run first by every close (the event editor's)

    int showCount() const { return showCount_; }
    FloatingPanel* panel() const { return panel_; }
    // The current panel, then the panels left on other Spaces.
    QList<FloatingPanel*> allPanels() const;
    const std::shared_ptr<FloatingHitRegions>& regions() const;
    bool isClosing() const { return isClosing_; }
    bool isPendingShow() const { return pendingShow_; }
    PlacementState placementState() const { return placementState_; }
    bool isAnimatingMove() const { return animatingMove_; }
    bool opensOverFullScreen() const;

    // While one lives, the tools shown are the user's own act (a shortcut, the bar, the
    // navigation): they take the keyboard from the window the user works in, and give it back
    // when they hide. A tool shown otherwise (at launch, by itself) never takes it.
    class UserOpening {
    public:
        UserOpening() { ++userOpenings_; }
        ~UserOpening() { --userOpenings_; }
        UserOpening(const UserOpening&) = delete;
        UserOpening& operator=(const UserOpening&) = delete;
    };

    void show();
    void close();
    bool isVisible() const;
    bool isFrontmost() const;
    void bringForward();
    // The user's press on the tool's shortcut, its bar item or its navigation entry: a hidden
    // tool shows; a shown one that is in front and holds the keyboard (or none of ours does)
    // hides; any other comes above the others and takes the keyboard.
    void toggle();
    bool hidesWhenAskedAgain() const;
    // The panel's frame less the content margin; none without a panel.
    std::optional<Platform::ScreenRect> compositionFrame() const;
    // Re-applies the position or edge settings to a visible panel.
    void applyPositionPreference();
    void adoptCurrentSpace();

    // Placement, used by the registry and the panel's own reports.
    std::optional<Platform::Screens::Screen> currentScreen(const FloatingPanel* panel) const;
    void place(FloatingPanel* panel, const std::optional<Platform::Screens::Screen>& screen,
               bool animated, bool avoidCollisions);
    QList<Platform::ScreenRect> obstacles() const;
    void setFrame(const Platform::ScreenRect& frame, bool animated);
    void contentSizeChanged(QSizeF size, std::optional<Platform::ScreenRect> previous);
    void panelDidMove();

    bool isOnActiveSpace(const QWidget* window) const;

private:
    void panelMoveSettled();
    FloatingPanel* makePanel();
    void fade(double to, int milliseconds, std::function<void()> done);
    void reanchorOthers();
    void spaceChanged();
    void orderFront(FloatingPanel* panel);
    static bool displayAsleep();
    static inline int userOpenings_ = 0;
    // Whether showing and hiding fade: only where a compositor draws the opacity.
    static bool fades();

    FloatingToolID tool_;
    FloatingCollectionLayout layout_;
    int showCount_ = 0;
    QPointer<FloatingPanel> panel_;
    QList<QPointer<FloatingPanel>> elsewhere_;
    QList<QPointer<FloatingPanel>> made_;
    bool isPlacing_ = false;
    PlacementState placementState_ = PlacementState::free;
    bool isClosing_ = false;
    bool pendingShow_ = false;
    bool spaceObserver_ = false;
    bool animatingMove_ = false;
    std::optional<Platform::ScreenRect> frameAfterAnimation_;
    QPointer<QVariantAnimation> fade_;
    QPointer<QVariantAnimation> move_;
    QTimer* moveSettle_ = nullptr;
};
