#pragma once

#include "KavoDock/DraggableTile.h"
#include "KavoDockKit/KavoDockItem.h"

#include <QImage>
#include <QWidget>

class KavoDockModel;
class QLabel;

// A small draggable tile of one dock item in the menu-bar panel: a picture and its name; a click
// copies it, the × and the menu remove it, a drag out takes it away.
class KavoDockItemTile final : public QWidget {
    Q_OBJECT
public:
    KavoDockItemTile(KavoDockModel& model, KavoDockItem item, QWidget* parent = nullptr);
    const KavoDockItem& item() const { return item_; }
    DragSourceContainerView* tile() const { return tile_; }
    void removeClosingWhenEmpty();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintPicture();
    KavoDockModel& model_;
    KavoDockItem item_;
    DragSourceContainerView* tile_ = nullptr;
    QLabel* picture_ = nullptr;
    QImage image_;
};
