#pragma once

#include <QDateTime>

namespace Platform {

// "Now" for every model, so tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // A clock that only ever goes forward (milliseconds from an arbitrary start), for waits
    // that must not jump when the wall clock is set. By default it follows `now()`, so a
    // simulated clock drives both.
    virtual qint64 monotonicMilliseconds() const { return now().toMSecsSinceEpoch(); }
};

} // namespace Platform
