#pragma once

#include <QByteArray>
#include <QString>

// The zone the app's clocks, calendars and day texts count in is the process's: TZ, else the
// system's. A TZ that names no zone the toolkit knows ("Garbage/Zone", ":/etc/passwd",
// "UTC+99") leaves every local date without a zone, so the calendar finds no day to list; it
// is put right once, at the start, for every reader at the same time.
namespace Platform::linux_backend::SystemTimeZone {

// What TZ should hold in place of `tz`: `tz` itself when the toolkit reads a zone from it (a
// zone name, a POSIX rule, with or without the leading ':'), the zone's name for a path into the
// system's zone files, else empty (TZ unset: the system's zone).
QByteArray usableVariable(const QByteArray& tz);

// Applies `usableVariable` to this process's TZ before any other thread starts and before any
// service reads the zone (the calendar's store takes it when it is made), and answers the line
// for the log that says which zone stands in and why, empty when TZ was kept. Where the system
// names no zone either, UTC.
QString settle();

} // namespace Platform::linux_backend::SystemTimeZone
