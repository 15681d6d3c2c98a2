#pragma once

#include <QDateTime>

namespace Platform {

// "Now" for every model, so tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

} // namespace Platform
