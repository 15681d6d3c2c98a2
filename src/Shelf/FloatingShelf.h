#pragma once

#include "AppSupport/Installed.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Platform/Geometry.h"
#include "Platform/Screens.h"
#include "Platform/StatusBar.h"
#include "Shelf/ShelfState.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FloatingPanel;
class QKeyEvent;
class QMenu;

// The width the Shelf's rows may take: none by default, where the screen under the icon decides;
// the self-check and tests install a `FixedFloatingShelfRoom` to lay out many or narrow rows.
// Main thread only.
class FloatingShelfRoom : public Installed<FloatingShelfRoom> {
public:
    virtual ~FloatingShelfRoom() = default;
    virtual std::optional<double> availableWidth() { return std::nullopt; }
};

class FixedFloatingShelfRoom final : public FloatingShelfRoom {
public:
    explicit FixedFloatingShelfRoom(double width) : width_(width) {}
    std::optional<double> availableWidth() override { return width_; }

private:
    double width_;
};

// The panel the Shelf's icon drops: the shelved items as icon tiles in centred rows under the
// icon, opened without taking the focus from the user's app but taking the keys (arrows,
// Home, End, Return, Space, Escape). A click on a tile or Return on the focused one opens the
// item and closes the panel; a press anywhere else, a change of desktop or the capsule
// navigation opening close it too. The panel is made once and reused; closed, it leaves
// nothing running (`isIdle`). One shared instance, main thread only.
class FloatingShelf final : public QObject {
    Q_OBJECT
public:
    // Room around the tiles for their shadows; above them only the gap to the bar, so the
    // window starts where the bar ends and never lies over it.
    static constexpr double margin = 28;
    static constexpr double edgeInset = 8;
    static constexpr double gapBelowBar = 6;
    static constexpr double topMargin = gapBelowBar;
    static constexpr int panelLevel = 6;

    static FloatingShelf& shared();
    static void resetSharedForTesting();
    ~FloatingShelf() override;

    // What opening an item does is `FloatingShelfOpener`'s, what the Shelf asks of the app
    // `FloatingShelfHost`'s, the width its rows may take `FloatingShelfRoom`'s.

    ShelfState& state() { return state_; }
    // Refreshes, places and shows the panel under `anchor` (y-up); without one, a spot at
    // the right end of the bar.
    void show(std::optional<Platform::ScreenRect> anchor);
    void dismiss();
    void refresh();
    bool isVisible() const;
    FloatingPanel* panel() const { return panel_.get(); }
    QSize panelSize() const;
    void place(QSize size);
    // The panel's key handler; true when it used the key.
    bool handleKey(const QKeyEvent& event);
    void openSettings();
    // Opens an entry's item: the panel closes first.
    void open(const MenuBarItemID& id);
    // Moves an entry to a tier, keeping the panel open and re-placed.
    void assign(const MenuBarItemID& id, Tier tier);
    // A tile's own menu, just opened: a press on one of its items keeps the panel open, also
    // when the press is heard only after the menu has closed on its release.
    void watchMenu(QMenu* menu);

    bool isIdle() const;
    // The panel's frame less its margins while shown (y-up).
    std::optional<Platform::ScreenRect> compositionFrame() const;
    double lastOpenDuration() const { return lastOpenDuration_; }
    QString lastOpenBreakdown() const { return lastOpenBreakdown_; }
    const Platform::ScreenRect& anchor() const { return anchor_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FloatingShelf() = default;
    void makePanel();
    void installMonitors();
    void removeMonitors();
    void outsideClick(Platform::MouseButton button);
    bool isOnIcon(Platform::ScreenPoint point) const;
    static double sideRoom();

    ShelfState state_;
    std::unique_ptr<FloatingPanel> panel_;
    std::shared_ptr<FloatingHitRegions> regions_ = std::make_shared<FloatingHitRegions>();
    int clickMonitor_ = 0;
    // A widget pointer, not a menu's: the filter still sees the menu's last events while it is
    // being destroyed, when it is no longer a QMenu.
    QPointer<QWidget> menu_;
    // Presses the watched menu took less those the press monitor has told of: the monitor
    // hears a press on a connection of its own, often after the menu took it and closed.
    int menuPresses_ = 0;
    bool spaceObserved_ = false;
    Platform::ScreenRect anchor_;
    std::optional<Platform::Screens::Screen> screen_;
    double lastOpenDuration_ = 0;
    QString lastOpenBreakdown_;
};
