#pragma once

#include "Floating/Panels/FloatingToolID.h"

#include <QPixmap>
#include <QWidget>

class MotionValue;

// The launcher's look of a moment ago, laid over the new one and dissolving on the launcher's
// spring, so a change of section, folder depth or edge does not cut. The fade is the spring's
// own curve with its slow tail taken off: what the spring has still to cover when it first
// comes within `endShare` of nothing is subtracted from every step, so the old look goes at the
// moment the spring is that near, without the jump that stopping it there would leave. Each
// step is the spring's, a quarter larger, and the screen is still after 124 ms instead of the
// 235 ms the spring takes to reach nothing; stopped where it is a tenth away, it left a jump of
// twice its last steps, and later (152 ms).
// It covers the view as the view resizes, stays above the view's other children, lets the
// mouse through and goes once it has faded. It paints with an opacity: a graphics effect would
// draw nothing inside the floating surface.
class LaunchDissolve final : public QWidget {
    Q_OBJECT
public:
    static constexpr double endShare = 0.2;

    // The panel keeps to its screen edge as it grows or shrinks, and stays centred along it:
    // the old picture keeps to the same `edge`.
    LaunchDissolve(QWidget* parent, const QString& name, QPixmap picture,
                   FloatingCollectionEdge edge, double response, double damping);

    bool isMoving() const;
    // The old look's opacity when the spring has `left` of its way still to go.
    static double opacityFor(double left);
    // Below this opacity, in the last frame before the end, the old look goes at the end's
    // moment instead of on the frame after it.
    static double lastFrameOpacity(double response, double damping);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void endOnTime(double response, double damping);

    QPixmap picture_;
    FloatingCollectionEdge edge_;
    double shown_ = 1;
    MotionValue* spring_ = nullptr;
};
