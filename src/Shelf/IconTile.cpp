#include "Shelf/IconTile.h"

#include "Platform/DragPasteboard.h"
#include "Platform/PlainToolTip.h"
#include "Platform/Symbols.h"
#include "Shelf/ItemDrag.h"
#include "Shelf/LocateOverlay.h"
#include "Shelf/OrganizerModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

IconTile::IconTile(OrganizerModel& model, TrackedItem item, DiscoveredItem info, QWidget* parent)
    : QFrame(parent), model_(model), item_(std::move(item)), info_(std::move(info))
{
    setFixedSize(side, side);
    setToolTip(Platform::plainToolTip(info_.appName));
    setAccessibleName(info_.appName);
}

QList<std::pair<QString, bool>> IconTile::menuEntries() const
{
    QList<std::pair<QString, bool>> entries;
    for (const Tier tier : Tiers::allCases())
        entries.append({Tiers::title(tier), tier != item_.tier});
    entries.append({QString(), false});
    entries.append({QStringLiteral("Locate"), info_.frame != QRectF(0, 0, 0, 0)});
    return entries;
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target((width() - 24) / 2, (height() - 24) / 2, 24, 24);
    if (!info_.icon.isNull())
        painter.drawImage(target, info_.icon);
    else
        painter.drawPixmap(
            target, Platform::symbolPixmap(
                        info_.symbol.isEmpty() ? QStringLiteral("app.dashed") : info_.symbol,
                        target.size(), palette().color(QPalette::WindowText), devicePixelRatioF()));
}

void IconTile::mousePressEvent(QMouseEvent* event)
{
    pressedAt_ = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void IconTile::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - pressedAt_).manhattanLength() <
            QApplication::startDragDistance())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(ItemDrag::mimeData(item_.itemID));
    drag->setPixmap(grab());
    Platform::execDrag(*drag, Qt::MoveAction);
}

void IconTile::contextMenuEvent(QContextMenuEvent* event)
{
    // The page redraws its tiles on every change of the arrangement: the menu belongs to the
    // window, so it outlives the tile it was opened on.
    auto* menu = new QMenu(window());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    OrganizerModel* model = &model_;
    const MenuBarItemID id = item_.itemID;
    for (const Tier tier : Tiers::allCases()) {
        QAction* action = menu->addAction(Tiers::title(tier), menu,
                                          [model, tier, id] { model->setTier(tier, id); });
        action->setEnabled(tier != item_.tier);
    }
    menu->addSeparator();
    const QRectF frame = info_.frame;
    QAction* locate = menu->addAction(
        QIcon(Platform::symbolPixmap(QStringLiteral("scope"), QSize(16, 16),
                                     palette().color(QPalette::WindowText), devicePixelRatioF())),
        QStringLiteral("Locate"), menu, [frame] { LocateOverlay::flash(frame); });
    locate->setEnabled(frame != QRectF(0, 0, 0, 0));
    menu->popup(event->globalPos());
}
