#pragma once

#include "KavoDock/DraggableTile.h"
#include "KavoDock/FloatingDockState.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <optional>

class FloatingKavoDock;
class QLabel;

// One card of the dock (an item kept here) or of the share column (a KavoShare record): its
// face on a draggable tile, selected like a file, dragged out alone or with the selection,
// removed with its close button or its menu. Presses, clicks and drags go to the controller.
class DockCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize cardSize{118, 132};

    DockCard(FloatingKavoDock& dock, const KavoDockItem& item, QWidget* parent = nullptr);
    DockCard(FloatingKavoDock& dock, const KavoShareRecord& record, QWidget* parent = nullptr);
    ~DockCard() override;

    void setItem(const KavoDockItem& item);
    void setRecord(const KavoShareRecord& record);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    bool isHovering() const { return hovering_; }
    QUuid id() const;
    DropZone zone() const { return record_ ? DropZone::share : DropZone::dock; }
    const std::optional<KavoDockItem>& item() const { return item_; }
    QString help() const;
    // What a screen reader says beside the card's name: how to use it, and, on a share card,
    // where its record is ("Ready", "Uploading"); a dock card has no value.
    QString accessibleHint() const;
    std::optional<QString> accessibleValue() const;
    // The menu's entries, in order ("-" for a divider), and the menu itself.
    QStringList menuTitles() const;
    QWidget* closeButton() const { return close_; }
    // The share card's badge; none on dock cards and on share cards without one.
    QLabel* badge() const;
    DragSourceContainerView* tile() const { return tile_; }
    // Copy from the card's menu.
    void copy();
    std::optional<QUrl> previewURL() const;

protected:
    // A mouse event handed to the card itself (the self-check runner does) goes to its tile.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void rebuildFace();
    DraggableTile draggable() const;
    void reportFrame();
    void removeFromClose();
    void forward(QMouseEvent* event);

    FloatingKavoDock& dock_;
    std::optional<KavoDockItem> item_;
    std::optional<KavoShareRecord> record_;
    bool selected_ = false;
    bool hovering_ = false;
    bool forwarding_ = false;
    DragSourceContainerView* tile_ = nullptr;
    QWidget* close_ = nullptr;
    QWidget* selectionOverlay_ = nullptr;
};
