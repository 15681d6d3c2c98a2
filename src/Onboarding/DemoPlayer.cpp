#include "Onboarding/DemoPlayer.h"

#include "Onboarding/OnboardingMotion.h"
#include "Platform/Appearance.h"
#include "Platform/Clock.h"
#include "Platform/PanelWindows.h"
#include "Platform/Platform.h"

#include <QEvent>
#include <QMetaMethod>
#include <QWindow>

#include <algorithm>

DemoPlayer::DemoPlayer(int phases, int intervalMilliseconds, QWidget* host)
    : QObject(host), host_(host), phases_(std::max(1, phases)), loopPhases_(phases_),
      interval_(std::max(1, intervalMilliseconds))
{
    stepTimer_.setInterval(interval_);
    connect(&stepTimer_, &QTimer::timeout, this, &DemoPlayer::tick);
    frameTimer_.setInterval(frameMilliseconds);
    connect(&frameTimer_, &QTimer::timeout, this, &DemoPlayer::animate);
    const auto motionMayHaveChanged = [this] {
        if (OnboardingMotion::reduceMotion() == stillWhenStarted_)
            return;
        if (isSeen())
            restart();
        else
            emit phaseChanged();
    };
    // Covered, uncovered, minimized or moved to another desktop: the window system says so.
    connect(&Platform::panelWindows(), &Platform::PanelWindows::occlusionChanged, this,
            [this](QWidget* window) {
                if (host_ && window == host_->window())
                    followSight();
            });
    connect(&OnboardingMotion::Notifier::shared(), &OnboardingMotion::Notifier::changed, this,
            motionMayHaveChanged);
    connect(&Platform::appearance(), &Platform::Appearance::changed, this, motionMayHaveChanged);
    if (host) {
        host->installEventFilter(this);
        watchWindow();
        if (isSeen())
            restart();
    }
}

bool DemoPlayer::isSeen() const
{
    if (!host_ || !host_->isVisible())
        return false;
    const QWidget* window = host_->window();
    if (const QWindow* handle = window->windowHandle();
        handle && handle->visibility() == QWindow::Minimized)
        return false;
    return !Platform::installed().panelWindows || Platform::panelWindows().isPartlyVisible(window);
}

void DemoPlayer::followSight()
{
    const bool seen = isSeen();
    if (seen && !stepTimer_.isActive() && !stillWhenStarted_)
        restart();
    else if (!seen && stepTimer_.isActive())
        stop();
}

void DemoPlayer::watchWindow()
{
    // A window that is minimized or brought back only changes its exposure.
    QObject* handle = host_ ? host_->window()->windowHandle() : nullptr;
    if (handle == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = handle;
    if (handle)
        handle->installEventFilter(this);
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
    // Nobody follows the easing: no frames to make.
    if (isSignalConnected(QMetaMethod::fromSignal(&DemoPlayer::transitionChanged)))
        frameTimer_.start();
    else
        transition_ = 1;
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
        if (event->type() == QEvent::Show) {
            watchWindow();
            if (isSeen())
                restart();
        } else if (event->type() == QEvent::Hide) {
            stop();
        } else if (event->type() == QEvent::ParentChange) {
            watchWindow();
        }
    } else if (watched == watchedWindow_ && event->type() == QEvent::Expose) {
        followSight();
    }
    return QObject::eventFilter(watched, event);
}
