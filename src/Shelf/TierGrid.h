#pragma once

#include "Shelf/DiscoveredItem.h"
#include "ShelfKit/TierAssignments.h"

#include <QList>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class IconTile;
class OrganizerModel;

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
