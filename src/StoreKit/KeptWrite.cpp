#include "StoreKit/KeptWrite.h"

#include <algorithm>
#include <utility>

namespace StoreKit {

KeptWrite::KeptWrite(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { retry(); });
}

KeptWrite::~KeptWrite()
{
    if (waiting_)
        waiting_();
}

int KeptWrite::retryDelay(int failures)
{
    return std::min(retryMilliseconds, firstRetryMilliseconds << std::clamp(failures - 1, 0, 5));
}

bool KeptWrite::write(Attempt attempt)
{
    const bool wasWaiting = isWaiting();
    if (attempt()) {
        waiting_ = nullptr;
        failures_ = 0;
        timer_.stop();
        if (wasWaiting)
            emit waitingChanged();
        return true;
    }
    waiting_ = std::move(attempt);
    ++failures_;
    timer_.start(retryDelay(failures_));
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

} // namespace StoreKit
