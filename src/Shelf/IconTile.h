#pragma once

#include "Shelf/DiscoveredItem.h"
#include "ShelfKit/TierAssignments.h"

#include <QFrame>
#include <QList>
#include <QPoint>
#include <QString>

#include <utility>

class OrganizerModel;

// One icon of the Shelf settings: the app's icon in a 40 pt tile, dragged to move the item
// between tiers, with a context menu of the three tiers (the current one disabled) and
// "Locate", which flashes a ring where the item was last seen.
class IconTile final : public QFrame {
    Q_OBJECT
public:
    // The tile's side, in points.
    static constexpr int side = 40;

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
