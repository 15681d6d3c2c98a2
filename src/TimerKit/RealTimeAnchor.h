#pragma once

#include <QtGlobal>

#include <optional>

namespace TimerKit {

// Tells the passing of real time from a setting of the wall clock. Running timers are stored
// as wall-clock instants (they must outlive a restart), but between two readings of the wall
// clock the monotonic clock, which no one sets, says how much time really passed: what the wall
// clock moved beyond that, past a small tolerance for the system's own corrections, was a
// setting, and the timers' instants move with it so that each still ends at its real instant.
//
// Wall readings are seconds since the reference date, monotonic ones milliseconds from any
// start. A plain value.
class RealTimeAnchor {
public:
    // Corrections the system makes on its own (a time service's small steps, a late reading)
    // stay under this; a setting by hand is far larger.
    static constexpr double toleranceSeconds = 2.0;

    bool isSet() const { return anchor_.has_value(); }
    void clear() { anchor_.reset(); }

    // The wall-clock instant of `monotonic` as the last reading counts it: the last wall
    // reading plus the real time since. `wall` when no reading was taken yet.
    double instant(double wall, qint64 monotonic) const;

    // Takes a new pair of readings and answers by how many seconds the wall clock was set since
    // the last pair: 0 when it only ran (or this is the first pair), else the shift to apply to
    // every running instant.
    double take(double wall, qint64 monotonic);

private:
    struct Reading {
        double wall;
        qint64 monotonic;
    };
    std::optional<Reading> anchor_;
};

} // namespace TimerKit
