#pragma once

#include <QDateTime>

#include <optional>

namespace WorldClockKit {

// The world clock's instants as its files hold them: 64-bit floating-point seconds since
// 1 January 2001 00:00:00 UTC, kept to the millisecond that QDateTime holds.
namespace WorldClockInstant {

inline constexpr double unixOffset = 978307200.0;
// The earliest instant a list can carry (early in the year 1), what a list that never
// changed is stamped with, so that any list that did change counts as newer.
inline constexpr double distantPastSeconds = -63114076800.0;

double seconds(const QDateTime& instant);
// None for a number that is not finite or lies outside QDateTime's range.
std::optional<QDateTime> dateTime(double seconds);
QDateTime distantPast();
// 1 January 4000 UTC: no clock of a working machine reads later, so a peer's stamp beyond it
// is damage, and adopting it would freeze every later change out.
QDateTime latestAccepted();

} // namespace WorldClockInstant
} // namespace WorldClockKit
