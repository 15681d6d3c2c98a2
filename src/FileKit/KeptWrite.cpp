#include "FileKit/KeptWrite.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace FileKit {

int SaveRetry::delay(int failedRetries)
{
    qint64 wait = firstRetryMilliseconds;
    for (int i = 0; i < failedRetries && wait < longestRetryMilliseconds; ++i)
        wait *= 2;
    return int(std::min<qint64>(wait, longestRetryMilliseconds));
}

SaveRetry::SaveRetry(std::function<void()> retry) : retry_(std::move(retry))
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
}

void SaveRetry::fire()
{
    ++failedRetries_;
    retry_();
}

void SaveRetry::fireForTesting()
{
    if (!timer_.isActive())
        return;
    timer_.stop();
    fire();
}

void SaveRetry::failed()
{
    if (QCoreApplication::instance() && !timer_.isActive())
        timer_.start(delay(failedRetries_));
}

void SaveRetry::landed()
{
    failedRetries_ = 0;
    timer_.stop();
}

KeptWrite::KeptWrite(QObject* parent) : QObject(parent), retry_([this] { retry(); }) {}

KeptWrite::~KeptWrite()
{
    if (waiting_)
        waiting_();
}

bool KeptWrite::write(Attempt attempt)
{
    const bool wasWaiting = isWaiting();
    if (attempt()) {
        waiting_ = nullptr;
        retry_.landed();
        if (wasWaiting)
            emit waitingChanged();
        return true;
    }
    waiting_ = std::move(attempt);
    retry_.failed();
    if (!wasWaiting)
        emit waitingChanged();
    return false;
}

bool KeptWrite::retry()
{
    if (!waiting_)
        return true;
    Attempt attempt = waiting_;
    return write(std::move(attempt));
}

} // namespace FileKit
