#include "AppSupport/CheckWaits.h"

#include "Platform/Clock.h"
#include "Platform/NestedWait.h"
#include "Platform/Platform.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace CheckWaits {

namespace {

qint64 now()
{
    return Platform::clock().monotonicMilliseconds();
}

void turn(int milliseconds)
{
    // A wait of its own, gone with it: one that returns at once leaves nothing behind to pile
    // up.
    Platform::NestedWait wait;
    if (wait.run(std::chrono::milliseconds(std::max(milliseconds, 0))) !=
        Platform::NestedWait::Outcome::quitting)
        return;
    // The app is quitting: no loop turns any more.
    CheckQuit::current().quitWhileWaiting();
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(milliseconds, 1)));
}

} // namespace

void sleep(int milliseconds)
{
    const qint64 end = now() + milliseconds;
    for (qint64 left = milliseconds; left > 0; left = end - now())
        turn(static_cast<int>(std::min<qint64>(left, 50)));
}

void rest(int milliseconds)
{
    turn(milliseconds);
}

bool until(const std::function<bool()>& condition, int timeoutMilliseconds, int pollMilliseconds)
{
    const qint64 end = now() + timeoutMilliseconds;
    while (!condition()) {
        const qint64 left = end - now();
        if (left <= 0)
            return condition();
        turn(static_cast<int>(std::min<qint64>(left, pollMilliseconds)));
    }
    return true;
}

} // namespace CheckWaits

void ScriptedCheckQuit::quitWhileWaiting()
{
    if (const auto ends = std::exchange(ends_, {}))
        ends();
}
