#include "Onboarding/DemoPlayer.h"

#include "Onboarding/OnboardingMotion.h"
#include "Platform/Appearance.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"

#include <QEvent>

#include <algorithm>

DemoPlayer::DemoPlayer(int phases, int intervalMilliseconds, QWidget* host)
    : QObject(host), host_(host), phases_(std::max(1, phases)), loopPhases_(phases_),
      interval_(std::max(1, intervalMilliseconds))
{
    stepTimer_.setInterval(interval_);
    connect(&stepTimer_, &QTimer::timeout, this, &DemoPlayer::tick);
    frameTimer_.setInterval(16);
    connect(&frameTimer_, &QTimer::timeout, this, &DemoPlayer::animate);
    const auto motionMayHaveChanged = [this] {
        if (OnboardingMotion::reduceMotion() == stillWhenStarted_)
            return;
        if (host_ && host_->isVisible())
            restart();
        else
            emit phaseChanged();
    };
    connect(&OnboardingMotion::Notifier::shared(), &OnboardingMotion::Notifier::changed, this,
            motionMayHaveChanged);
    connect(&Platform::appearance(), &Platform::Appearance::changed, this, motionMayHaveChanged);
    if (host) {
        host->installEventFilter(this);
        if (host->isVisible())
            restart();
    }
}

void DemoPlayer::setPhases(int phases)
{
    phases_ = std::max(1, phases);
    emit phaseChanged();
}

int DemoPlayer::clamp(int phase) const
{
    return std::min(phases_ - 1, std::max(0, phase));
}

int DemoPlayer::shownPhase() const
{
    if (OnboardingMotion::reduceMotion())
        return phases_ - 1;
    return clamp(phase_);
}

int DemoPlayer::previousPhase() const
{
    if (OnboardingMotion::reduceMotion() || transition_ >= 1)
        return shownPhase();
    return clamp(previous_);
}

double DemoPlayer::transition() const
{
    return OnboardingMotion::reduceMotion() ? 1 : transition_;
}

void DemoPlayer::tick()
{
    previous_ = phase_;
    phase_ = (phase_ + 1) % std::max(1, loopPhases_);
    OnboardingMotion::noteAdvance();
    stepStarted_ = Platform::clock().monotonicMilliseconds();
    transition_ = 0;
    frameTimer_.start();
    emit phaseChanged();
}

void DemoPlayer::animate()
{
    transition_ = OnboardingMotion::eased(Platform::clock().monotonicMilliseconds() - stepStarted_);
    if (transition_ >= 1 || !host_ || !host_->isVisible()) {
        transition_ = 1;
        frameTimer_.stop();
    }
    emit transitionChanged();
}

void DemoPlayer::restart()
{
    stop();
    stillWhenStarted_ = OnboardingMotion::reduceMotion();
    loopPhases_ = phases_;
    if (!stillWhenStarted_ && loopPhases_ > 1) {
        phase_ = 0;
        previous_ = 0;
        stepTimer_.start();
    }
    emit phaseChanged();
}

void DemoPlayer::stop()
{
    stepTimer_.stop();
    frameTimer_.stop();
    transition_ = 1;
}

bool DemoPlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_) {
        if (event->type() == QEvent::Show)
            restart();
        else if (event->type() == QEvent::Hide)
            stop();
    }
    return QObject::eventFilter(watched, event);
}
