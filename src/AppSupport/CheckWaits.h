#pragma once

// How the self-check modes wait: they run the event loop, so panels draw, timers fire and
// observers run meanwhile, and they measure the time on `Platform::Clock`, which unit tests
// fake. Nothing here sleeps the thread while an event loop can run. Main thread only.

#include <functional>

namespace CheckWaits {

// Lets the event loop run until `milliseconds` have passed on the clock.
void sleep(int milliseconds);
// The same with one timer for the whole time, for a wait that an outside harness measures:
// `sleep` wakes the process every 0.05 s to read the clock, twenty wake-ups a second of its
// own. It counts the platform clock's time only as the event loop's timer does.
void rest(int milliseconds);
// Runs the event loop until `condition` holds (asked at once, then every `pollMilliseconds`)
// or `timeoutMilliseconds` have passed; the last answer of `condition`.
bool until(const std::function<bool()>& condition, int timeoutMilliseconds,
           int pollMilliseconds = 50);

// Once the app is asked to quit (a termination request, the X server gone), no event loop runs
// again, yet a run mode's waits hold the stack the quit must return through: `ends` is what
// the run does then, at the first wait that finds it so, and it ends the process. Without one
// (or should it return), each wait sleeps the thread for its time instead of turning a loop
// that no longer runs.
void setEndOnQuit(std::function<void()> ends);

} // namespace CheckWaits
