#pragma once

#include "KavoDock/KavoDockDropTarget.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"
#include "Platform/Geometry.h"

#include <QMimeData>
#include <QPointF>
#include <QUuid>

#include <functional>
#include <memory>

class QWidget;

// A drag that never passed through the window system, for the self-check suites that drive
// the Kavo Dock's drop target (the Kavo Share checks above all). It answers what a drop target
// may ask of a drag in progress from fixed or stored values, and carries itself to a drop
// view's host as the enter, move, leave and drop events Qt would send, delivered in-process.
// There is no drag source, so a drop view never mistakes it for a drag of one of its own
// cards and judges it by its content and the zone under its location alone.
// Self-check runs only; main thread.
class FakeDraggingInfo final {
public:
    // The closed set of ways a destination may ask the dragged images to be arranged.
    enum class Formation { none, pile, list, stack };

    // `location` is in the destination window's coordinates (top left origin). The info owns
    // the content and lets it go when it goes.
    FakeDraggingInfo(std::unique_ptr<QMimeData> pasteboard, QPointF location);
    FakeDraggingInfo(const FakeDraggingInfo&) = delete;
    FakeDraggingInfo& operator=(const FakeDraggingInfo&) = delete;

    const QMimeData& draggingPasteboard() const { return *pasteboard_; }
    QPointF draggingLocation() const { return location_; }
    QWidget* draggingDestinationWindow() const { return nullptr; }
    Qt::DropActions draggingSourceOperationMask() const { return Qt::CopyAction; }
    QPointF draggedImageLocation() const { return location_; }
    QObject* draggingSource() const { return nullptr; }
    int draggingSequenceNumber() const { return 1; }
    void slideDraggedImage(QPointF) {}
    // A scripted drag has no dragging items of its own: the block is never called.
    void enumerateDraggingItems(const std::function<void(const QMimeData&, int)>&) const {}
    int springLoadingHighlight() const { return 0; }
    void resetSpringLoading() {}

    // Settable by the destination.
    Formation draggingFormation = Formation::none;
    bool animatesToDestination = false;
    int numberOfValidItemsForDrop = 1;

    // The events a drop target receives, sent to `host` (a drop view's host widget) at the
    // location mapped into it, with the left button held. Each answers whether the host took
    // the drag (for a drop: took the content). Qt ends a drag at its destination with the drop
    // itself, so nothing follows `performDragOperation`; a drag that leaves gets
    // `draggingExited`.
    bool draggingEntered(QWidget& host);
    bool draggingUpdated(QWidget& host);
    void draggingExited(QWidget& host);
    bool performDragOperation(QWidget& host);

private:
    QPointF hostPoint(const QWidget& host) const;
    std::unique_ptr<QMimeData> pasteboard_;
    QPointF location_;
};

// The drop view of the Kavo Dock's panel and the small tests the Kavo Share checks make of
// what a drop left behind.
namespace DockDropFixtures {
// The first drop view with zones (the panel's two-zone target) in `view`'s tree: the view's
// own drop view first, then each child widget's whole tree in order; none when there is none.
// Drop views without zones serve other targets and are passed over.
KavoDockDropTarget::DropView* find(QWidget* view);
// `find` on the dock's panel; none without a panel.
KavoDockDropTarget::DropView* dropView();
// The simulated pointer the share checks give the dock: near the bottom left corner of the
// main screen, far from the dock.
inline const std::function<Platform::ScreenPoint()> farPointer = [] {
    return Platform::ScreenPoint{5, 5};
};
inline const QString droppedFileName = QStringLiteral("dropped-on-share.txt");
inline const QString sharedText = QStringLiteral("Call the printer");
// A dock item holding the file dropped on the share column (the name compared exactly).
bool isDroppedFile(const KavoDockItem& item);
// A share record holding the shared text.
bool isSharedText(const KavoShareRecord& record);
// A test for the share record with this id.
std::function<bool(const KavoShareRecord&)> hasID(const QUuid& id);
} // namespace DockDropFixtures
