#include "SyncFolderKit/SyncTicks.h"

SyncTicks::SyncTicks(int intervalMilliseconds, std::function<void()> tick, QObject* parent)
    : QObject(parent), tick_(std::move(tick))
{
    timer_.setSingleShot(true);
    timer_.setInterval(intervalMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (running_ && tick_)
            tick_();
    });
}

void SyncTicks::start()
{
    running_ = true;
    ++starts_;
    timer_.start();
}

void SyncTicks::stop()
{
    running_ = false;
    timer_.stop();
}

void SyncTicks::request()
{
    if (running_ && !timer_.isActive())
        timer_.start();
}
