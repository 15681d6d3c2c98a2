#pragma once

// How the self-check modes wait: they run the event loop, so panels draw, timers fire and
// observers run meanwhile, and they measure the time on `Platform::Clock`, which unit tests
// fake. Nothing here sleeps the thread while an event loop can run. Main thread only.

#include "AppSupport/Installed.h"

#include <functional>
#include <utility>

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

} // namespace CheckWaits

// Once the app is asked to quit (a termination request, the X server gone), no event loop runs
// again, yet a run mode's waits hold the stack the quit must return through: what the run does
// then, told at each wait that finds it so. A run mode installs a `ScriptedCheckQuit` that ends
// the process; by default (or should it return) each wait sleeps the thread for its time
// instead of turning a loop that no longer runs.
class CheckQuit : public Installed<CheckQuit> {
public:
    virtual ~CheckQuit() = default;
    virtual void quitWhileWaiting() {}
};

// Runs `ends` at the first wait after the quit, and never again.
class ScriptedCheckQuit final : public CheckQuit {
public:
    explicit ScriptedCheckQuit(std::function<void()> ends) : ends_(std::move(ends)) {}
    void quitWhileWaiting() override;

private:
    std::function<void()> ends_;
};
