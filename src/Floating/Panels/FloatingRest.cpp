#include "Floating/Panels/FloatingRest.h"

#include "Floating/Look/FloatingLayerPictures.h"
#include "Floating/Look/FloatingTextPictures.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/Memory.h"

#include <QCoreApplication>
#include <QTimer>

FloatingRest& FloatingRest::shared()
{
    // Never destroyed: a panel may end after the statics at exit.
    static auto* rest = new FloatingRest;
    return *rest;
}

void FloatingRest::panelShown(const QWidget* panel)
{
    shown_.insert(panel);
    if (timer_)
        timer_->stop();
}

void FloatingRest::panelHidden(const QWidget* panel)
{
    if (!shown_.remove(panel) || !shown_.isEmpty() || !QCoreApplication::instance())
        return;
    if (!timer_) {
        // Owned by the application, so it ends before the event loop it runs in.
        timer_ = new QTimer(QCoreApplication::instance());
        timer_->setSingleShot(true);
        timer_->setInterval(delayMilliseconds);
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { release(); });
    }
    timer_->start();
}

void FloatingRest::onRelease(std::function<void()> release)
{
    releases_.append(std::move(release));
}

bool FloatingRest::isReleasePending() const
{
    return timer_ && timer_->isActive();
}

void FloatingRest::release()
{
    if (timer_)
        timer_->stop();
    FloatingLayerPictures::shared().clear();
    FloatingShadowPictures::shared().clear();
    FloatingTextPictures::shared().clear();
    for (const auto& release : releases_)
        release();
    Platform::returnFreeMemoryToSystem();
}
