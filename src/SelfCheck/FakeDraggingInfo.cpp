#include "SelfCheck/FakeDraggingInfo.h"

#include "Floating/Panels/FloatingPanel.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoShareModel.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

FakeDraggingInfo::FakeDraggingInfo(std::unique_ptr<QMimeData> pasteboard, QPointF location)
    : pasteboard_(pasteboard ? std::move(pasteboard) : std::make_unique<QMimeData>()),
      location_(location)
{}

QPointF FakeDraggingInfo::hostPoint(const QWidget& host) const
{
    const QWidget* window = host.window();
    if (window == &host)
        return location_;
    return QPointF(host.mapFrom(window, location_.toPoint())) +
           (location_ - QPointF(location_.toPoint()));
}

bool FakeDraggingInfo::draggingEntered(QWidget& host)
{
    QDragEnterEvent event(hostPoint(host).toPoint(), draggingSourceOperationMask(),
                          pasteboard_.get(), Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    QCoreApplication::sendEvent(&host, &event);
    return event.isAccepted() && event.dropAction() != Qt::IgnoreAction;
}

bool FakeDraggingInfo::draggingUpdated(QWidget& host)
{
    QDragMoveEvent event(hostPoint(host).toPoint(), draggingSourceOperationMask(),
                         pasteboard_.get(), Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    QCoreApplication::sendEvent(&host, &event);
    return event.isAccepted() && event.dropAction() != Qt::IgnoreAction;
}

void FakeDraggingInfo::draggingExited(QWidget& host)
{
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(&host, &event);
}

bool FakeDraggingInfo::performDragOperation(QWidget& host)
{
    QDropEvent event(hostPoint(host), draggingSourceOperationMask(), pasteboard_.get(),
                     Qt::LeftButton, Qt::NoModifier);
    event.ignore();
    QCoreApplication::sendEvent(&host, &event);
    return event.isAccepted() && event.dropAction() != Qt::IgnoreAction;
}

namespace DockDropFixtures {

KavoDockDropTarget::DropView* find(QWidget* view)
{
    if (!view)
        return nullptr;
    for (QObject* child : view->children()) {
        auto* drop = dynamic_cast<KavoDockDropTarget::DropView*>(child);
        if (drop && drop->host() == view && drop->zoneAt)
            return drop;
    }
    for (QObject* child : view->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child))
            if (auto* found = find(widget))
                return found;
    }
    return nullptr;
}

KavoDockDropTarget::DropView* dropView()
{
    const FloatingPanel* panel = FloatingKavoDock::shared().panel();
    return panel ? find(panel->contentView()) : nullptr;
}

bool isDroppedFile(const KavoDockItem& item)
{
    return item.fileURL && item.fileURL->fileName() == droppedFileName;
}

bool isSharedText(const KavoShareRecord& record)
{
    return record.text && *record.text == sharedText;
}

std::function<bool(const KavoShareRecord&)> hasID(const QUuid& id)
{
    return [id](const KavoShareRecord& record) { return record.id == id; };
}

} // namespace DockDropFixtures
