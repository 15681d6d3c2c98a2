#pragma once

#include <QObject>

class QWindow;

// With "FLOATING_DIAG": the moment the dock's window is on screen again after being away, on the
// monotonic clock, so the drag-latency benchmark can set it against the drag's start. It lives
// as long as the window.
class DockExposeStamp final : public QObject {
public:
    explicit DockExposeStamp(QWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWindow* window_;
    bool exposed_ = false;
};
