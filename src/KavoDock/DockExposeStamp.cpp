#include "KavoDock/DockExposeStamp.h"

#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QByteArray>
#include <QEvent>
#include <QWindow>

DockExposeStamp::DockExposeStamp(QWindow* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
}

bool DockExposeStamp::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::Expose)
        return false;
    const bool exposed = window_->isExposed();
    if (exposed && !exposed_)
        Platform::process().writeStandardError(
            "FLOATDIAG dock.exposed ms=" +
            QByteArray::number(Platform::clock().monotonicMilliseconds()) + '\n');
    exposed_ = exposed;
    return false;
}
