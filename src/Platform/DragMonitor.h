#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace Platform {

class DragPasteboard;

// Notices that a drag may have begun anywhere on the desktop, without taking part in it: it
// follows the drag pasteboard's change count (no timer, `DragPasteboard::changed` tells it)
// and calls back once per event-loop turn in which the count moved, however far. A count that
// has not moved since the monitor was made is never reported. Whether the change is a useful
// drag is for the owner to decide. The floating dock owns one, the per-tool menu-bar icons
// another; both watch the one drag pasteboard. Main thread only.
class DragMonitor final : public QObject {
    Q_OBJECT
public:
    // Over the installed drag pasteboard; without one the monitor never reports.
    DragMonitor();
    explicit DragMonitor(DragPasteboard* pasteboard);

    // Replaces an earlier callback and starts watching.
    void start(std::function<void()> onDragStart);
    // Stops watching; the callback stays for a later start.
    void stop();
    bool isRunning() const { return bool(connection_); }

private:
    void changed();
    void check();

    QPointer<DragPasteboard> pasteboard_;
    int lastChangeCount_ = 0;
    std::function<void()> onDragStart_;
    QMetaObject::Connection connection_;
    bool pending_ = false;
};

} // namespace Platform
