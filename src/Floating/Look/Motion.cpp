#include "Floating/Look/Motion.h"

#include "Platform/Appearance.h"
#include "Platform/Platform.h"

#include <QElapsedTimer>
#include <QVariantAnimation>

#include <algorithm>

#include <cmath>
#include <numbers>

namespace Motion {

namespace {
// The spring counts as settled once its swing stays inside this share of the distance.
constexpr double settledShare = 0.001;
} // namespace

double springProgress(double seconds, double response, double dampingFraction)
{
    if (!(seconds > 0) || !(response > 0))
        return seconds > 0 ? 1 : 0;
    if (seconds >= springSettleSeconds(response, dampingFraction))
        return 1;
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::clamp(dampingFraction, 0.01, 1.0);
    const double decay = std::exp(-zeta * omega * seconds);
    if (zeta >= 1)
        return 1 - decay * (1 + omega * seconds);
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return 1 - decay * (std::cos(damped * seconds) +
                        zeta * omega / damped * std::sin(damped * seconds));
}

double springSettleSeconds(double response, double dampingFraction)
{
    if (!(response > 0))
        return 0;
    const double omega = 2 * std::numbers::pi / response;
    const double zeta = std::clamp(dampingFraction, 0.01, 1.0);
    if (zeta < 1) {
        // The swing's amplitude is its envelope over √(1 − ζ²).
        const double amplitude = 1 / std::sqrt(1 - zeta * zeta);
        return std::log(amplitude / settledShare) / (zeta * omega);
    }
    // Critically damped: (1 + ωt)·e^(−ωt) has no closed inverse; step up to it.
    double seconds = std::log(1 / settledShare) / omega;
    while ((1 + omega * seconds) * std::exp(-omega * seconds) > settledShare)
        seconds += response / 1000;
    return seconds;
}

double springArrivalSeconds(double response, double dampingFraction)
{
    if (!(response > 0))
        return 0;
    const double zeta = std::clamp(dampingFraction, 0.01, 1.0);
    if (zeta >= 1)
        return springSettleSeconds(response, dampingFraction);
    // 1 − progress is e^(−ζωt)·(cos ω_d t + ζω/ω_d · sin ω_d t), first zero where
    // tan ω_d t = −ω_d / ζω.
    const double omega = 2 * std::numbers::pi / response;
    const double damped = omega * std::sqrt(1 - zeta * zeta);
    return (std::numbers::pi - std::atan(damped / (zeta * omega))) / damped;
}

double springSecondsWithin(double share, double response, double dampingFraction)
{
    const double arrival = springArrivalSeconds(response, dampingFraction);
    if (!(share > 0) || !(share < 1))
        return share >= 1 ? 0 : arrival;
    // Before its arrival the spring only comes nearer, so the first time within reach is
    // found by halving the span.
    double before = 0;
    double after = arrival;
    for (int step = 0; step < 40; ++step) {
        const double middle = (before + after) / 2;
        if (1 - springProgress(middle, response, dampingFraction) <= share)
            after = middle;
        else
            before = middle;
    }
    return after;
}

double easeOut(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

bool isReduced()
{
    return Platform::installed().appearance && Platform::appearance().reduceMotion();
}

} // namespace Motion

MotionValue::MotionValue(double initial, std::function<void(double)> apply, QObject* parent)
    : QObject(parent), value_(initial), target_(initial), apply_(std::move(apply))
{}

bool MotionValue::isMoving() const
{
    return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void MotionValue::springTo(double target, double response, double dampingFraction)
{
    const double seconds = Motion::springSettleSeconds(response, dampingFraction);
    run(target, qCeil(seconds * 1000), [seconds, response, dampingFraction](double t) {
        return Motion::springProgress(t * seconds, response, dampingFraction);
    });
}

void MotionValue::springOnto(double target, double response, double dampingFraction)
{
    const double seconds = Motion::springArrivalSeconds(response, dampingFraction);
    run(target, qCeil(seconds * 1000), [seconds, response, dampingFraction](double t) {
        return std::min(1.0, Motion::springProgress(t * seconds, response, dampingFraction));
    });
}

void MotionValue::springOnto(double target, double response, double dampingFraction, double share)
{
    const double seconds = Motion::springSecondsWithin(share, response, dampingFraction);
    run(target, qCeil(seconds * 1000), [seconds, response, dampingFraction](double t) {
        return std::min(1.0, Motion::springProgress(t * seconds, response, dampingFraction));
    });
}

void MotionValue::easeTo(double target, int milliseconds)
{
    run(target, milliseconds, &Motion::easeOut);
}

void MotionValue::jumpTo(double target)
{
    if (animation_)
        animation_->stop();
    target_ = target;
    set(target);
    emit settled();
}

void MotionValue::run(double target, int milliseconds, std::function<double(double)> curve)
{
    if (target == target_ && (isMoving() || value_ == target))
        return;
    if (milliseconds <= 0 || Motion::isReduced())
        return jumpTo(target);
    if (animation_)
        animation_->stop();
    target_ = target;
    const double from = value_;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    QElapsedTimer requested;
    requested.start();
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, animation, requested, from, target, curve = std::move(curve),
             caughtUp = !countsFromRequest_](const QVariant& t) mutable {
                if (!caughtUp) {
                    // Once, at the first frame: the time lost before it is made up, and the
                    // step that does it sets the value.
                    caughtUp = true;
                    const qint64 due = std::min<qint64>(requested.elapsed(), animation->duration());
                    if (due > animation->currentTime()) {
                        animation->setCurrentTime(int(due));
                        return;
                    }
                }
                set(from + (target - from) * curve(t.toDouble()));
            });
    connect(animation, &QVariantAnimation::finished, this, [this, target] {
        set(target);
        emit settled();
    });
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MotionValue::set(double value)
{
    if (value == value_)
        return;
    value_ = value;
    if (apply_)
        apply_(value);
}
