#pragma once

// The clock of every Qt animation while it lives: time stands still until the test steps it,
// so a spring can be read at a chosen moment instead of being waited for. Main thread only.

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QVariantAnimation>

class SteppedAnimationClock final : public QAnimationDriver {
public:
    SteppedAnimationClock()
    {
        // Qt counts a driver's time from its start, and starts it whenever an animation begins
        // after all had stopped.
        connect(this, &QAnimationDriver::started, this, [this] { startedAt_ = now_; });
        install();
        // Qt also reads the wall clock when it restarts a driver that stopped because nothing
        // ran: one animation that never ends keeps this one running, so only steps count.
        keepRunning_.setDuration(1000);
        keepRunning_.setStartValue(0.0);
        keepRunning_.setEndValue(1.0);
        keepRunning_.setLoopCount(-1);
        keepRunning_.start();
        step(0);
    }
    ~SteppedAnimationClock() override
    {
        keepRunning_.stop();
        uninstall();
    }

    // Lets the animations started since the last step join the clock (Qt starts them on the
    // next turn of the event loop), then moves time on by `milliseconds`.
    void step(int milliseconds)
    {
        QCoreApplication::processEvents();
        now_ += milliseconds;
        advance();
    }
    // Moves time on frame by frame, as the display would.
    void run(int milliseconds)
    {
        for (int passed = 0; passed < milliseconds; passed += frame)
            step(frame);
    }
    qint64 elapsed() const override { return now_ - startedAt_; }

    static constexpr int frame = 16;

private:
    qint64 now_ = 0;
    qint64 startedAt_ = 0;
    QVariantAnimation keepRunning_;
};
