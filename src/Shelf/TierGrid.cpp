#include "Shelf/TierGrid.h"

#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/FloatingHitRegion.h"
#include "Shelf/IconTile.h"
#include "Shelf/ItemDrag.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int columnsPerRow = 10;

} // namespace

using LookHelpers::plainLabel;

TierGrid::TierGrid(OrganizerModel& model, Tier tier,
                   const QList<std::pair<TrackedItem, DiscoveredItem>>& items, OnDrop onDrop,
                   QWidget* parent)
    : QWidget(parent), tier_(tier), onDrop_(std::move(onDrop))
{
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = plainLabel(Tiers::title(tier), this);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    if (items.isEmpty()) {
        auto* empty = plainLabel(QStringLiteral("Drag an icon here."), this);
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(IconTile::side);
        empty->setForegroundRole(QPalette::PlaceholderText);
        layout->addWidget(empty);
        return;
    }
    auto* grid = new QGridLayout();
    grid->setSpacing(8);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int i = 0; i < items.size(); ++i) {
        auto* tile = new IconTile(model, items[i].first, items[i].second, this);
        floatingTestFrame(tile,
                          QStringLiteral("shelf.tier.%1.%2").arg(Tiers::rawValue(tier)).arg(i));
        grid->addWidget(tile, i / columnsPerRow, i % columnsPerRow);
        tiles_.append(tile);
    }
    layout->addLayout(grid);
}

std::optional<int> TierGrid::positionAt(QPoint point) const
{
    for (int i = 0; i < tiles_.size(); ++i) {
        if (tiles_[i]->geometry().contains(point))
            return i;
    }
    return std::nullopt;
}

void TierGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (ItemDrag::receive(event->mimeData()))
        event->acceptProposedAction();
}

void TierGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (ItemDrag::receive(event->mimeData()))
        event->acceptProposedAction();
}

void TierGrid::dropEvent(QDropEvent* event)
{
    const auto id = ItemDrag::receive(event->mimeData());
    if (!id)
        return;
    event->acceptProposedAction();
    const auto position = positionAt(event->position().toPoint());
    // The model changes after the drop has finished, so the dragged tile outlives it.
    const OnDrop onDrop = onDrop_;
    const Tier tier = tier_;
    QTimer::singleShot(0, [onDrop, id, tier, position] { onDrop(*id, tier, position); });
}
