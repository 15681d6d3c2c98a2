#pragma once

#include <QTimer>

#include <optional>

class FloatingKavoDock;

// A system drag that popped the floating dock up, from the drag monitor's report to the settle
// after the button's release: the pointer's moves tell "near", the release ends the drag, and
// 0.3 s later (longer while a drop still delivers) the dock goes when it holds nothing, or back
// to its status item when it was minimized and the drag added nothing. Main thread only.
class FloatingDockDragSession final {
public:
    explicit FloatingDockDragSession(FloatingKavoDock& dock);
    ~FloatingDockDragSession();
    FloatingDockDragSession(const FloatingDockDragSession&) = delete;
    FloatingDockDragSession& operator=(const FloatingDockDragSession&) = delete;

    void started();
    // One tracking step: on every pointer move and on the button's release.
    void track(std::optional<bool> buttonDown = std::nullopt);
    bool isTracking() const { return tracking_; }
    // One step of the settle: the first after 0.3 s, then every 0.1 s while a drop delivers.
    void settleTick();
    const QTimer& settleTimer() const { return settle_; }
    // Stops watching the pointer and the settle.
    void stop();

private:
    void ended();
    void stopWatch();

    FloatingKavoDock& dock_;
    bool tracking_ = false;
    int mouseUpToken_ = 0;
    int moveToken_ = 0;
    int itemsAtStart_ = 0;
    bool minimizedAtStart_ = false;
    QTimer settle_;
    int settleSteps_ = 0;
};
