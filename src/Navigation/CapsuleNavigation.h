#pragma once

#include "Navigation/NavigationState.h"
#include "Platform/Geometry.h"
#include "Platform/Screens.h"
#include "Platform/StatusBar.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class FloatingHitRegions;
class FloatingPanel;
class QKeyEvent;
class QTimer;
class StatusItemHint;

// The app's main menu-bar item and the panel of capsules it opens, from which the user reaches
// every tool. A left click on the item opens or closes the panel, a right click shows the app
// menu; the navigation shortcut and reopening the app open the same panel on the screen under
// the pointer. The panel is made once and reused; it closes on clicks outside, on Escape and
// whenever a destination is chosen. Only in the shipping app and prototype launches.
//
// Hover delays are measured on the platform clock: a pending change is applied by `tick()`
// once its time has come (a single-shot timer calls it; tests call it directly).
// Main thread only.
class CapsuleNavigation : public QObject {
    Q_OBJECT
public:
    // Room around the capsules for their shadows; above them only the gap to the bar, so the
    // window starts where the bar ends and never lies over it.
    static constexpr double margin = 28;
    static constexpr double topGap = 6;
    static constexpr double topMargin = topGap;
    static constexpr double edgeGap = 16;
    static constexpr int panelLevel = 6;
    static constexpr double expandDelay = 0.12;
    static constexpr double switchDelay = 0.26;
    static constexpr double collapseDelay = 0.32;
    static inline const QString logCategory = QStringLiteral("navigation");

    static CapsuleNavigation& shared();
    static void resetSharedForTesting();
    ~CapsuleNavigation() override;

    NavigationState& state() { return state_; }
    FloatingPanel* panel() const;
    bool isPanelVisible() const;
    bool isOpen() const { return isPanelVisible(); }

    void install();
    bool isInstalled() const { return item_ != nullptr; }
    // The main status item and the usage hint over its button; none until installed.
    Platform::StatusItem* statusItem() const;
    StatusItemHint* iconHint() const;
    void show(bool fromMenuBar);
    void dismiss();
    void setLayout(NavLayout layout);
    void handleIconClick(Platform::MouseButton button);
    void showAppMenuWithLayoutChoice();
    void open(const NavDestination& destination);

    // The interaction inside the panel.
    void choose(NavCategory category);
    void chooseVertical(NavCategory category, bool fromKeyboard);
    void chooseSound(SoundUtility sound, bool fromKeyboard);
    bool handleKey(const QKeyEvent& event);
    // The keys the panel answers (CapsuleNavigationKeys.cpp); the rest pass on.
    enum class Key;
    void verticalHover(std::optional<NavCategory> category, bool inside);
    void verticalItemHover(const VerticalEntry& entry, bool inside);
    void verticalSubmenuHovered();
    void cancelHover();
    void cancelSoundHover();
    // Applies the pending hover changes whose delay has passed.
    void tick();
    bool hasPendingHover() const { return hoverPending_.has_value(); }
    bool hasPendingSoundHover() const { return soundHoverPending_.has_value(); }

    // Placement, exposed for tests: where the panel goes for a size (margins included).
    void place(QSize size);
    // `content` moved `edgeGap` clear of every one of `keptClear`, inside `bounds`: to the
    // nearest such spot beside one of them, else under one; left where it is when none is.
    static Platform::ScreenRect clearOf(Platform::ScreenRect content,
                                        const QList<Platform::ScreenRect>& keptClear,
                                        const Platform::ScreenRect& bounds);
    const QString& sideDecision() const { return sideDecision_; }
    bool decidedOnLeft() const { return decidedOnLeft_; }
    std::optional<Platform::Screens::Screen> screen() const { return screen_; }
    Platform::ScreenPoint anchor() const { return anchor_; }
    std::optional<double> iconMidX() const { return iconMidX_; }
    bool hasClickMonitor() const { return clickMonitor_ != 0; }

    // How a right click presents the app menu (replaceable by tests).
    std::function<void()> presentAppMenu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CapsuleNavigation();
    void makePanel();
    void chooseAnchor(bool fromMenuBar);
    void installClickMonitors();
    void removeClickMonitors();
    void outsideClick();
    bool isOnItem(Platform::ScreenPoint point) const;
    std::optional<Platform::ScreenRect> itemFrame() const;
    void startHover(std::optional<NavCategory> target, double delay);
    void startSoundHover(std::optional<SoundUtility> target, double delay);
    void armTimer(double seconds);
    void openSoundSettings(SoundUtility sound);
    void toggleSound(SoundUtility sound);
    static bool soundIsOn(SoundUtility sound);

    // The steps of `handleKey`, one per layout and key.
    void handleHorizontalKey(Key key);
    void activateHorizontal();
    void stepHorizontal(int step);
    void descendHorizontal();
    void handleVerticalKey(Key key);
    void activateVertical();
    void stepVertical(int step);
    void stepBackVertical();
    void stepTowardVertical();
    // The main capsule of the open category, none when it is no longer listed.
    std::optional<NavigationState::Focus> focusOnExpandedCategory() const;

    NavigationState state_;
    std::unique_ptr<FloatingPanel> panel_;
    std::shared_ptr<FloatingHitRegions> regions_;
    QPointer<Platform::StatusItem> item_;
    QPointer<StatusItemHint> iconHint_; // lives with the item's button
    int clickMonitor_ = 0;
    bool filtering_ = false; // presses our own windows get, while the panel shows
    Platform::ScreenPoint anchor_{0, 0};
    std::optional<Platform::Screens::Screen> screen_;
    std::optional<double> iconMidX_;
    std::optional<double> verticalMainX_;
    double verticalMainWidth_ = 0;
    // The top of the vertical layout's content while its main column is placed: under the bar,
    // or under a panel it keeps clear of.
    double verticalTop_ = 0;
    std::optional<std::optional<NavCategory>> hoverPending_;
    QDateTime hoverDue_;
    std::optional<std::optional<SoundUtility>> soundHoverPending_;
    QDateTime soundHoverDue_;
    QTimer* hoverTimer_ = nullptr;
    QString sideDecision_;
    bool decidedOnLeft_ = false;
};
