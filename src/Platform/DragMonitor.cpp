#include "Platform/DragMonitor.h"

#include "Platform/DragPasteboard.h"
#include "Platform/Platform.h"

#include <QDrag>

namespace Platform {

Qt::DropAction execDrag(QDrag& drag, Qt::DropActions actions, Qt::DropAction defaultAction)
{
    if (installed().dragPasteboard)
        installed().dragPasteboard->ownDragStarting(drag.mimeData());
    return drag.exec(actions, defaultAction);
}

DragMonitor::DragMonitor() : DragMonitor(installed().dragPasteboard.get()) {}

DragMonitor::DragMonitor(DragPasteboard* pasteboard)
    : pasteboard_(pasteboard), lastChangeCount_(pasteboard ? pasteboard->changeCount() : 0)
{}

void DragMonitor::start(std::function<void()> onDragStart)
{
    onDragStart_ = std::move(onDragStart);
    stop();
    if (pasteboard_)
        connection_ = connect(pasteboard_, &DragPasteboard::changed, this, &DragMonitor::changed);
}

void DragMonitor::stop()
{
    if (connection_)
        disconnect(connection_);
    connection_ = {};
}

void DragMonitor::changed()
{
    // Several drags told within one turn are one report, after the turn.
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, &DragMonitor::check, Qt::QueuedConnection);
}

void DragMonitor::check()
{
    pending_ = false;
    if (!connection_ || !pasteboard_)
        return;
    const int count = pasteboard_->changeCount();
    if (count == lastChangeCount_)
        return;
    lastChangeCount_ = count;
    if (onDragStart_)
        onDragStart_();
}

} // namespace Platform
