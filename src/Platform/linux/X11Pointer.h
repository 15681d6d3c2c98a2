#pragma once

#include "Platform/Pointer.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <map>
#include <optional>

class QSocketNotifier;
class QTimer;

namespace Platform::linux_backend {

// The pointer from the X server: buttons from QueryPointer on the root window (held over any
// application). The global move monitor listens to the raw pointer events (XInput 2) on a
// connection of its own, so a still pointer costs nothing; the local one watches the mouse
// moves Qt delivers to our own windows. Both are folded into at most one call per display
// frame, however fast the device reports, with one look at the pointer (one round trip) per
// frame that the monitors share. A pointer warped by a program moves no device, so
// the global monitor also looks at it twice a second; without XInput 2 it polls at the
// frame rate instead.
class X11Pointer final : public QObject, public Pointer {
    Q_OBJECT
public:
    X11Pointer();
    ~X11Pointer() override;
    Qt::MouseButtons pressedButtons() const override;
    int addGlobalMoveMonitor(MoveHandler handler) override;
    int addLocalMoveMonitor(MoveHandler handler) override;
    void removeMonitor(int token) override;
    int monitorCount() const override { return static_cast<int>(global_.size() + local_.size()); }

    // True while the raw events of the display are being read (for tests and diagnostics).
    bool listensToRawEvents() const { return rawDisplay_ != nullptr; }
    // While a frame calls the monitors: the root position (X pixels) the frame read, so a
    // monitor that asks where the pointer is costs no second look.
    std::optional<QPointF> positionInFrame() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Sample {
        QPointF position;
        Qt::MouseButtons buttons;
    };
    std::optional<Sample> sample() const;
    bool startRawEvents();
    void stopRawEvents();
    bool drainRawEvents();
    void readRawEvents();
    void requestFrame();
    void frame();
    void poll();
    void update();

    std::map<int, MoveHandler> global_;
    std::map<int, MoveHandler> local_;
    int next_ = 1;
    // One display frame: the longest a change waits before the monitors hear of it.
    QTimer* frameTimer_ = nullptr;
    // The global monitor's look at the pointer: slow beside the raw events, every frame
    // without them.
    QTimer* pollTimer_ = nullptr;
    void* rawDisplay_ = nullptr; // Display*, our own connection for the raw events
    int xiOpcode_ = 0;
    QPointer<QSocketNotifier> notifier_;
    bool globalPending_ = false;
    bool localPending_ = false;
    std::optional<Sample> last_;
    bool filtering_ = false;
    bool dispatching_ = false;
};

} // namespace Platform::linux_backend
