#include "Onboarding/OnboardingMotion.h"

#include "Platform/Appearance.h"
#include "Platform/Platform.h"

#include <cmath>
#include <numbers>

namespace OnboardingMotion {

namespace {
std::optional<bool> overrideValue;
qint64 advanceCount = 0;
} // namespace

std::optional<bool> reduceMotionOverride()
{
    return overrideValue;
}

void setReduceMotionOverride(std::optional<bool> value)
{
    if (overrideValue == value)
        return;
    overrideValue = value;
    emit Notifier::shared().changed();
}

bool reduceMotion()
{
    if (overrideValue)
        return *overrideValue;
    return Platform::appearance().reduceMotion();
}

qint64 advances()
{
    return advanceCount;
}

void noteAdvance()
{
    ++advanceCount;
}

double eased(qint64 milliseconds)
{
    if (milliseconds <= 0)
        return 0;
    const double end = 1.2 * springMilliseconds;
    if (milliseconds >= end)
        return 1;
    // Critically damped: x(t) = 1 − (1 + ωt)·e^(−ωt) with ω = 2π / response, scaled so the
    // last frame lands on 1 instead of creeping towards it.
    const auto x = [](double ms) {
        const double w = 2 * std::numbers::pi / (springMilliseconds / 1000.0);
        const double t = ms / 1000.0;
        return 1 - (1 + w * t) * std::exp(-w * t);
    };
    return x(double(milliseconds)) / x(end);
}

Notifier& Notifier::shared()
{
    static auto* instance = new Notifier;
    return *instance;
}

Notifier::Notifier() = default;

} // namespace OnboardingMotion
