#pragma once

#include "Shelf/DiscoveredItem.h"
#include "ShelfKit/TierAssignments.h"

#include <QFrame>
#include <QWidget>

#include <functional>
#include <optional>

class OrganizerModel;
class QCheckBox;
class QLabel;
class QVBoxLayout;

// One icon of the Shelf settings: the app's icon in a 40 pt tile, dragged to move the item
// between tiers, with a context menu of the three tiers (the current one disabled) and
// "Locate", which flashes a ring where the item was last seen.
class IconTile final : public QFrame {
    Q_OBJECT
public:
    IconTile(OrganizerModel& model, TrackedItem item, DiscoveredItem info,
             QWidget* parent = nullptr);
    const TrackedItem& item() const { return item_; }
    // The context menu's entries: one per tier, enabled unless it is the item's own, a
    // separator ("") and "Locate", enabled when the item's last place is known.
    QList<std::pair<QString, bool>> menuEntries() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    OrganizerModel& model_;
    TrackedItem item_;
    DiscoveredItem info_;
    QPoint pressedAt_;
};

// One tier of the Shelf settings: its title and its tiles (or "Drag an icon here."), the
// whole area taking Shelf drags. A drop on a tile passes that tile's position.
class TierGrid final : public QWidget {
    Q_OBJECT
public:
    using OnDrop = std::function<void(const MenuBarItemID&, Tier, std::optional<int>)>;
    TierGrid(OrganizerModel& model, Tier tier,
             const QList<std::pair<TrackedItem, DiscoveredItem>>& items, OnDrop onDrop,
             QWidget* parent = nullptr);
    Tier tier() const { return tier_; }
    QList<IconTile*> tiles() const { return tiles_; }
    // Where a drop at `point` lands: the position of the tile under it, or none.
    std::optional<int> positionAt(QPoint point) const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    Tier tier_;
    OnDrop onDrop_;
    QList<IconTile*> tiles_;
};

// The Shelf page of the settings: the Shelf switch, the first notice that applies (off, a
// missing permission, or that the desktop's own tray holds the icons), and the three tiers to
// arrange by drag and drop. Everything goes through the organizer, which saves and makes the
// bar follow; the page redraws whenever the organizer changes.
class ItemsSettings final : public QWidget {
    Q_OBJECT
public:
    explicit ItemsSettings(OrganizerModel& model, QWidget* parent = nullptr);

    enum class Notice { none, shelfOff, accessibility, fullDiskAccess, screenRecording };
    // Which notice the page shows now.
    Notice notice() const;
    QCheckBox* enableSwitch() const { return switch_; }
    QList<TierGrid*> grids() const { return grids_; }
    // The "No Tray Icons Found" notice is up.
    bool showsNothingFound() const { return nothingFound_; }
    // The drop rule: a tier that does not list the item takes it last; a position then
    // places it there.
    void handleDrop(const MenuBarItemID& id, Tier tier, std::optional<int> position);
    void rebuild();

private:
    OrganizerModel& model_;
    QCheckBox* switch_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    QList<TierGrid*> grids_;
    bool nothingFound_ = false;
    bool rebuildPending_ = false;
};
