#include "KavoDock/FloatingDockStatusItem.h"

#include "Floating/StatusItems/StatusItems.h"
#include "KavoDock/DraggableTile.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDockKit/DockPlacement.h"
#include "KavoDockKit/KavoDockDropReading.h"
#include "Platform/StatusBar.h"
#include "Platform/Symbols.h"

#include <QIcon>
#include <QMimeData>
#include <QPointer>

void FloatingDockStatusItem::install()
{
    auto& items = StatusItems::shared();
    const auto role = StatusItems::Role::kavoDock();
    Platform::StatusItem& item = items.make(role, StatusItems::variableLength, true);
    items.setShown(role, true);
    shown_ = true;
    if (!buttonReady_) {
        buttonReady_ = true;
        // A template image: the bar draws it in its own ink, light or dark.
        QIcon image(Platform::symbolPixmap(QStringLiteral("tray.and.arrow.down.fill"),
                                           QSize(18, 18), Qt::white));
        image.setIsMask(true);
        item.button().setImage(image);
        QPointer<FloatingKavoDock> self(&dock_);
        items.setAction(role, [self](Platform::MouseButton) {
            if (self)
                self->restore();
        });
        item.button().setAccessibilityHelp(
            QStringLiteral("Temporarily hold files while moving between apps"));
        // The icon takes drops like the dock zone; the count follows.
        item.button().acceptsDrop = [](const QMimeData& data) {
            if (DragTileRegistry::dragInProgress && !DragTileRegistry::dragSourceZone)
                return false;
            return KavoDockDropReading::canAccept(data);
        };
        item.button().dropped = [self](const QMimeData& data) {
            if (self)
                self->add(KavoDockDrops::items(data));
        };
    }
    update();
}

void FloatingDockStatusItem::hide()
{
    StatusItems::shared().setShown(StatusItems::Role::kavoDock(), false);
    shown_ = false;
}

void FloatingDockStatusItem::update()
{
    const KavoDockModel* model = dock_.model();
    const int count = (model ? model->count() : 0) + int(dock_.shareItems().size());
    Platform::StatusItem* item = StatusItems::shared().item(StatusItems::Role::kavoDock());
    if (!item || !shown_)
        return;
    item->button().setTitle(u' ' + QString::number(count));
    const QString text = DockTexts::statusToolTip(count);
    item->button().setToolTip(text);
    item->button().setAccessibilityLabel(text);
}

void FloatingDockStatusItem::reset()
{
    buttonReady_ = false;
    shown_ = false;
}
