#pragma once

#include "Platform/Pointer.h"

#include <QObject>
#include <QPointF>

#include <map>

class QTimer;

namespace Platform::linux_backend {

// The pointer from the X server: buttons from QueryPointer on the root window (held over any
// application); the global move monitor polls it at the 1/60 s tracking tick while a monitor
// exists, the local one watches the mouse moves Qt delivers to our own windows.
class X11Pointer final : public QObject, public Pointer {
    Q_OBJECT
public:
    ~X11Pointer() override;
    Qt::MouseButtons pressedButtons() const override;
    int addGlobalMoveMonitor(MoveHandler handler) override;
    int addLocalMoveMonitor(MoveHandler handler) override;
    void removeMonitor(int token) override;
    int monitorCount() const override { return static_cast<int>(global_.size() + local_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Sample {
        QPointF position;
    };
    std::optional<Sample> sample() const;
    void poll();
    void update();
    std::map<int, MoveHandler> global_;
    std::map<int, MoveHandler> local_;
    int next_ = 1;
    QTimer* timer_ = nullptr;
    std::optional<Sample> last_;
    bool filtering_ = false;
};

} // namespace Platform::linux_backend
