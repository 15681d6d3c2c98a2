#pragma once

#include "KavoDock/FloatingDockState.h"
#include "KavoDockKit/KavoDockItem.h"

#include <QDrag>
#include <QPixmap>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

// A tile view that can give a picture of itself for a drag.
class DragTileSnapshotting {
public:
    virtual ~DragTileSnapshotting() = default;
    // The tile exactly as it is drawn now; a null pixmap when it cannot be pictured.
    virtual QPixmap dragImage() const = 0;
};

// The tiles on screen by item id, and whether one of them is being dragged and from which zone
// (the drop targets refuse a tile over its own zone; the dock does not pop up for a tile of the
// menu-bar panel). Main thread only.
namespace DragTileRegistry {
inline bool dragInProgress = false;
inline std::optional<DropZone> dragSourceZone;
// Holds the tile weakly under `id`, replacing any earlier one.
void remember(const QUuid& id, QWidget* tile);
// Forgets `id` only while it still names this very tile.
void forget(const QUuid& id, QWidget* tile);
// The tile when it still exists and is shown in a window (a `DragTileSnapshotting`).
QWidget* view(const QUuid& id);
} // namespace DragTileRegistry

// One entry of a group drag: what it puts on the pasteboard and its picture (null: none).
struct DraggingItem {
    DockPasteboardWriter writer;
    QPixmap image;
};

// The drag source under every dock tile: it hosts the tile's face, takes the left button
// itself (the face never sees it), tells a click from a drag at 6 points of movement, starts
// the drag of one item or of the group its host supplies, and tells at the end whether the
// dragged items are to leave the dock. Other buttons and the context menu go on to the host.
class DragSourceContainerView final : public QWidget, public DragTileSnapshotting {
    Q_OBJECT
public:
    static constexpr double dragThreshold = 6;

    explicit DragSourceContainerView(QWidget* rootView, QWidget* parent = nullptr);
    ~DragSourceContainerView() override;

    QWidget* hostingView() const { return hostingView_; }
    // Puts `rootView` in place of the hosted face (the old one is deleted).
    void setRootView(QWidget* rootView);
    QPixmap dragImage() const override;

    std::function<std::optional<DockPasteboardWriter>()> makePasteboardWriter;
    std::function<void(bool)> onDragEnded;
    std::function<void(Qt::KeyboardModifiers)> onPress;
    std::function<void(Qt::KeyboardModifiers)> onClick;
    std::function<QList<DraggingItem>(QWidget* source)> makeGroupItems;
    std::optional<QUuid> tileID;
    std::optional<DropZone> zone;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void startDrag();
    void begin(const QList<DraggingItem>& items);
    QPointer<QWidget> hostingView_;
    std::optional<QPointF> mouseDown_;
};

// What a tile hands its drag source: the callbacks and the zone it belongs to. The same value
// makes the container and, on every change of the tile, updates it.
struct DraggableTile {
    std::function<std::optional<DockPasteboardWriter>()> pasteboardWriter;
    std::function<void(bool)> onDragEnded;
    std::optional<QUuid> tileID;
    std::function<void(Qt::KeyboardModifiers)> onPress;
    std::function<void(Qt::KeyboardModifiers)> onClick;
    std::function<QList<DraggingItem>(QWidget* source)> groupItems;
    std::optional<DropZone> zone;

    // A container around `content`, filled in with these fields.
    DragSourceContainerView* make(QWidget* content, QWidget* parent) const;
    // Copies the fields into `container`; a new tile id moves its registry entry. With
    // `content`, it first replaces the hosted face.
    void update(DragSourceContainerView& container, QWidget* content = nullptr) const;
};
