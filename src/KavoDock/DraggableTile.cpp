#include "KavoDock/DraggableTile.h"

#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoDockInput.h"
#include "KavoDockKit/KavoDockDragExport.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

// DragTileRegistry ------------------------------------------------------------------------------

namespace DragTileRegistry {

namespace {
QHash<QUuid, QPointer<QWidget>>& tiles()
{
    static QHash<QUuid, QPointer<QWidget>> table;
    return table;
}
} // namespace

void remember(const QUuid& id, QWidget* tile)
{
    tiles().insert(id, tile);
}

void forget(const QUuid& id, QWidget* tile)
{
    const auto it = tiles().find(id);
    if (it != tiles().end() && *it && it->data() == tile)
        tiles().erase(it);
}

QWidget* view(const QUuid& id)
{
    const auto it = tiles().constFind(id);
    if (it == tiles().constEnd() || !*it || !(*it)->isVisible())
        return nullptr;
    return it->data();
}

} // namespace DragTileRegistry

// DragSourceContainerView -----------------------------------------------------------------------

namespace {
// With "FLOATING_DIAG" a tile's drag tells when it starts and how it ended.
void diagnoseDrag(const QByteArray& what)
{
    auto& process = Platform::process();
    if (process.rawEnvironmentValue(QStringLiteral("FLOATING_DIAG")))
        process.writeStandardError("FLOATDIAG dock.drag " + what + '\n');
}
} // namespace

DragSourceContainerView::DragSourceContainerView(QWidget* rootView, QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setRootView(rootView);
}

DragSourceContainerView::~DragSourceContainerView()
{
    if (tileID)
        DragTileRegistry::forget(*tileID, this);
}

void DragSourceContainerView::setRootView(QWidget* rootView)
{
    delete hostingView_;
    hostingView_ = rootView;
    if (!rootView)
        return;
    rootView->setParent(this);
    // The face never sees the mouse: presses, clicks and drags are the container's, and the
    // context menu goes on to the tile around it.
    rootView->setAttribute(Qt::WA_TransparentForMouseEvents);
    rootView->setGeometry(rect());
    rootView->show();
}

void DragSourceContainerView::resizeEvent(QResizeEvent*)
{
    if (hostingView_)
        hostingView_->setGeometry(rect());
}

QPixmap DragSourceContainerView::dragImage() const
{
    // What the window shows of the tile, its surface and selection included.
    const QWidget* top = window();
    if (!top || size().isEmpty())
        return {};
    return const_cast<QWidget*>(top)->grab(QRect(mapTo(top, QPoint(0, 0)), size()));
}

void DragSourceContainerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    mouseDown_ = event->globalPosition();
    if (onPress)
        onPress(event->modifiers());
    event->accept();
}

void DragSourceContainerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!mouseDown_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF d = event->globalPosition() - *mouseDown_;
    if (d.x() * d.x() + d.y() * d.y() < dragThreshold * dragThreshold)
        return;
    mouseDown_.reset();
    startDrag();
}

void DragSourceContainerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mouseDown_) {
        event->ignore();
        return;
    }
    mouseDown_.reset();
    if (onClick) {
        onClick(event->modifiers());
    } else if (makePasteboardWriter) {
        // A tile without its own click copies its item.
        if (const auto writer = makePasteboardWriter())
            KavoDockPasteboard::copy(*writer);
    }
}

void DragSourceContainerView::startDrag()
{
    DragTileRegistry::dragInProgress = true;
    DragTileRegistry::dragSourceZone = zone;
    QList<DraggingItem> items = makeGroupItems ? makeGroupItems(this) : QList<DraggingItem>();
    if (items.isEmpty() && makePasteboardWriter)
        if (const auto writer = makePasteboardWriter())
            items.append({*writer, dragImage()});
    if (items.isEmpty()) {
        DragTileRegistry::dragInProgress = false;
        DragTileRegistry::dragSourceZone.reset();
        QApplication::beep();
        return;
    }
    begin(items);
}

void DragSourceContainerView::begin(const QList<DraggingItem>& items)
{
    // The drag outlives `exec`: another program asks for the dropped data only after the drop,
    // and the platform deletes the drag once that program is done. The window holds it
    // meanwhile; the tile may go (a removal) before that.
    QWidget* panel = window();
    auto* drag = new QDrag(panel);
    QList<DockPasteboardWriter> writers;
    for (const DraggingItem& item : items)
        writers.append(item.writer);
    drag->setMimeData(KavoDockPasteboard::mimeData(writers));
    // The dragged tile in front, up to four of the group stacked behind it at 6-pt steps.
    QPixmap front = dragImage();
    if (front.isNull())
        front = items.first().image;
    if (!front.isNull()) {
        const int behind = std::min<int>(int(items.size()) - 1, 4);
        const double ratio = front.devicePixelRatio();
        QPixmap picture(front.size() + QSize(6 * behind, 6 * behind) * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            for (int i = behind; i > 0; --i) {
                const QPixmap& back = items.at(i).image.isNull() ? front : items.at(i).image;
                p.setOpacity(0.6);
                p.drawPixmap(QRectF(QPointF(6 * i, 0), front.deviceIndependentSize()), back,
                             QRectF(back.rect()));
            }
            p.setOpacity(1);
            p.drawPixmap(QPointF(0, 6 * behind), front);
        }
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(width() / 2, height() / 2 + 6 * behind));
    }
    // Read before the drag: the tile may be gone when it ends.
    const std::function<void(bool)> ended = onDragEnded;
    diagnoseDrag("started");
    const Qt::DropAction action = KavoDockInput::current().exec(*drag);
    diagnoseDrag(action == Qt::IgnoreAction ? "ended action=none" : "ended action=copy");
    DragTileRegistry::dragInProgress = false;
    DragTileRegistry::dragSourceZone.reset();
    // Where and how the drag ended is read now that it is over.
    const QPoint end = QCursor::pos();
    const bool onDock = panel && panel->isVisible() && panel->frameGeometry().contains(end);
    const bool alt = KavoDockInput::current().altHeld();
    if (ended)
        ended(KavoDockDragExport::removesItemAfterDrag(action != Qt::IgnoreAction, alt, onDock));
}

// DraggableTile ---------------------------------------------------------------------------------

DragSourceContainerView* DraggableTile::make(QWidget* content, QWidget* parent) const
{
    auto* container = new DragSourceContainerView(content, parent);
    update(*container);
    return container;
}

void DraggableTile::update(DragSourceContainerView& container, QWidget* content) const
{
    if (content)
        container.setRootView(content);
    container.makePasteboardWriter = pasteboardWriter;
    container.onDragEnded = onDragEnded;
    container.onPress = onPress;
    container.onClick = onClick;
    container.makeGroupItems = groupItems;
    container.zone = zone;
    if (container.tileID == tileID)
        return;
    if (container.tileID)
        DragTileRegistry::forget(*container.tileID, &container);
    container.tileID = tileID;
    if (tileID)
        DragTileRegistry::remember(*tileID, &container);
}
