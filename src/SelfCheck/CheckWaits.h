#pragma once

// How the self-check modes wait: they run the event loop, so panels draw, timers fire and
// observers run meanwhile, and they measure the time on `Platform::Clock`, which unit tests
// fake. Nothing here sleeps the thread. Main thread only.

#include <functional>

namespace CheckWaits {

// Lets the event loop run until `milliseconds` have passed on the clock.
void sleep(int milliseconds);
// Runs the event loop until `condition` holds (asked at once, then every `pollMilliseconds`)
// or `timeoutMilliseconds` have passed; the last answer of `condition`.
bool until(const std::function<bool()>& condition, int timeoutMilliseconds,
           int pollMilliseconds = 50);

} // namespace CheckWaits
