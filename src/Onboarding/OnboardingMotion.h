#pragma once

// How every animated onboarding picture moves: one process-wide reduce-motion override (the
// onboarding self-checks force the still state with it), the count of phase steps taken by all
// players (they read it to see that pictures animate), and the one critically damped easing
// that steps, glides and cross-fades follow. Main thread only.

#include <QObject>

#include <optional>

namespace OnboardingMotion {

// How long a change takes to settle: the easing's response.
inline constexpr int springMilliseconds = 500;

// Absent: players follow the desktop's Reduce Motion; true: every player holds still; false:
// every player animates whatever the desktop asks.
std::optional<bool> reduceMotionOverride();
void setReduceMotionOverride(std::optional<bool> value);
// The override when set, else the desktop's setting.
bool reduceMotion();

// Phase steps taken by all players since launch; only grows.
qint64 advances();
void noteAdvance();

// The share of a change done `milliseconds` after it began (0 at the start, 1 once settled):
// a critically damped spring of `springMilliseconds` response, reaching 1 exactly at
// 1.2 × the response so that nothing keeps ticking after it.
double eased(qint64 milliseconds);

// Emits `changed` when the override changes (players also follow `Platform::Appearance`).
class Notifier final : public QObject {
    Q_OBJECT
public:
    static Notifier& shared();
signals:
    void changed();

private:
    Notifier();
};

} // namespace OnboardingMotion
