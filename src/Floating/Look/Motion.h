#pragma once

// The small movements of the floating tools: springs described by their response (the period
// of the undamped swing, in seconds) and damping fraction (1 settles without overshoot), and
// ease-out fades. A `MotionValue` runs only while it moves, on Qt's animation timer, so a
// still tool costs nothing; with the desktop's reduced-motion wish every change lands at once.
// Main thread only.

#include <QObject>
#include <QPointer>

#include <functional>

class QVariantAnimation;

namespace Motion {

// Where a spring released at 0 toward 1 stands after `seconds` (1 once it has settled).
double springProgress(double seconds, double response, double dampingFraction);
// The seconds until the spring stays within 0.1 % of its target.
double springSettleSeconds(double response, double dampingFraction);
// The seconds until the spring first reaches its target: an underdamped one swings past it
// then, a damped one only settles onto it (its settling time).
double springArrivalSeconds(double response, double dampingFraction);
// The seconds until the spring first comes within `share` of the distance to its target (0 to
// 1; none or less: its arrival).
double springSecondsWithin(double share, double response, double dampingFraction);
// The ease-out curve the fades follow, for `t` from 0 to 1.
double easeOut(double t);
// True while the desktop asks for reduced motion.
bool isReduced();

} // namespace Motion

// A number that moves toward a target and hands each step to `apply`, with the value it now
// has. A new target starts from wherever the value stands, so a change mid-way never jumps.
class MotionValue final : public QObject {
    Q_OBJECT
public:
    MotionValue(double initial, std::function<void(double)> apply, QObject* parent);

    void springTo(double target, double response, double dampingFraction);
    // The same spring, stopped on its target when it first gets there: for a value clamped at
    // the target, like an opacity fading to nothing, the swing past it is never seen.
    void springOnto(double target, double response, double dampingFraction);
    // The same spring, put on its target once it has come within `share` of the distance: for
    // a fade whose last few steps no one could tell apart.
    void springOnto(double target, double response, double dampingFraction, double share);
    void easeTo(double target, int milliseconds);
    void jumpTo(double target);

    // From then on a motion's time counts from its request, so a first frame that comes late
    // (held up by the build of what the motion reveals) shows it as far as it has come by then,
    // and it ends when it was meant to.
    void countFromRequest() { countsFromRequest_ = true; }

    double value() const { return value_; }
    double target() const { return target_; }
    bool isMoving() const;

signals:
    // The value reached its target and stopped.
    void settled();

private:
    void run(double target, int milliseconds, std::function<double(double)> curve);
    void set(double value);

    double value_;
    double target_;
    std::function<void(double)> apply_;
    QPointer<QVariantAnimation> animation_;
    bool countsFromRequest_ = false;
};
