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
// application). The global move monitor listens on a connection of its own (XInput 2), so a
// still pointer costs nothing: to the raw events of the devices, and to the master pointer's
// motion and crossings on the deepest window under the pointer, whoever owns it. A pointer that
// a program warps moves no device and sends no raw event, and its motion reaches only the
// deepest window that asks for motion (the root hears nothing while the pointer is over another
// client's window): the window it is over is followed instead, from crossing to crossing, and
// its motion events carry the position, so a moving pointer costs no round trip. The local
// monitor watches the mouse moves Qt delivers to our own windows. Both are folded into at most
// one call per display frame, however fast the device reports; away from every window of ours
// the global monitor hears of moves ten times a second. Without XInput 2 it polls at the frame
// rate.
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
    // An XTest motion on a connection of its own, waited for until the server has done it.
    bool moveTo(ScreenPoint point) override;

    // True while the raw events of the display are being read (for tests and diagnostics).
    bool listensToRawEvents() const { return listening_; }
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
    // Our own connection for the raw events, selecting none yet; true once there is one.
    bool openRawDisplay();
    void stopRawEvents();
    bool drainRawEvents();
    // Finds the deepest window under the pointer, moves the motion and crossing selection to
    // it and returns where the pointer is.
    std::optional<Sample> follow();
    void selectOn(unsigned long window, bool follow);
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
    // The global monitor's look at the pointer every frame, without XInput 2.
    QTimer* pollTimer_ = nullptr;
    void* rawDisplay_ = nullptr; // Display*, our own connection for the raw events
    // Whether that connection has its events selected; it stays open, quiet, between uses.
    bool listening_ = false;
    // Display*, the connection `moveTo` fakes its motion on; opened at the first move.
    void* motionDisplay_ = nullptr;
    bool motionTried_ = false;
    int xiOpcode_ = 0;
    QPointer<QSocketNotifier> notifier_;
    bool globalPending_ = false;
    bool localPending_ = false;
    std::optional<Sample> last_;
    // The window whose motion and crossings are selected (an X window id; 0 for none).
    unsigned long followed_ = 0;
    // A crossing said the pointer is over another window now.
    bool refollow_ = false;
    // The position and buttons of the latest motion event, and whether a raw event came after
    // it (a press without a move, or a device move outside the followed window).
    std::optional<Sample> moved_;
    bool rawSinceMotion_ = false;
    bool filtering_ = false;
    bool dispatching_ = false;
};

} // namespace Platform::linux_backend
