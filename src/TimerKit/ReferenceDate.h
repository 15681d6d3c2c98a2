#pragma once

#include <QDateTime>

namespace TimerKit {

// The Timer's instants are 64-bit floating-point seconds since 1 January 2001 00:00:00 UTC
// (the reference date), fractions kept; this is what "Timer.json" stores. These helpers convert
// to and from the QDateTime that Platform::Clock hands out.
namespace ReferenceDate {

// Seconds from 1 January 1970 to 1 January 2001, both UTC.
inline constexpr double unixOffset = 978307200.0;

inline double seconds(const QDateTime& dateTime)
{
    return static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0 - unixOffset;
}

// Millisecond precision, as QDateTime holds; an instant outside QDateTime's range gives an
// invalid QDateTime.
QDateTime dateTime(double seconds);

} // namespace ReferenceDate
} // namespace TimerKit
