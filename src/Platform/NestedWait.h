#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QEventLoop;

namespace Platform {

// A wait of the main thread in an event loop of its own, the one way the app waits with the
// loop going on: a drop handler waiting for another program's source (its content, a promised
// file), our own drag waiting for the file a receiver asked for, a check run's pause. Every
// timer, paint and request goes on meanwhile, a quit among them, and a quit must not run from
// inside such a wait: the toolkit's handling of the event below it (a drop, a selection
// request) would go on over windows the quit has closed. So a quit asked for while waits run
// ends each of them first, as quitting, and happens once the last has returned to the loop
// outside them; a wait begun after that returns quitting at once.
//
// Made on the stack; pass it as the context of the callback that finishes it, so that a late
// answer, after the wait is over, reaches nobody. Main thread only.
class NestedWait final : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        finished, // `finish` was called
        timedOut, // the bound passed first
        quitting  // the app is quitting: whatever was waited for is given up
    };

    NestedWait();
    ~NestedWait() override;

    // Ends the wait as finished: at once while it runs, or before it starts (then `run`
    // returns at once). Later calls do nothing.
    void finish();
    // Runs the event loop until `finish`, `bound` or a quit. Once per wait.
    Outcome run(std::chrono::milliseconds bound);

    // Whether the app was asked to quit (through `quitAfterWaits`, or by a quit that ended
    // the loops under a wait).
    static bool isQuitting();
    // The app's quit: with no wait running, `quit` runs now. Otherwise every running wait
    // returns quitting, and `quit` runs on the first turn of the loop after the last of them
    // has returned.
    static void quitAfterWaits(std::function<void()> quit);
    // How many waits run now (nested in one another).
    static int running();
    // A test's next case starts as if the app had never been asked to quit. No wait runs.
    static void forgetQuitForTesting();

private:
    void end(Outcome outcome);

    QEventLoop* loop_ = nullptr;
    bool finished_ = false;
    bool ran_ = false;
};

} // namespace Platform
