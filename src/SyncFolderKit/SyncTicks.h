#pragma once

// The ticks of a sync reader while its sync runs: at most one per interval, and only when there
// is something to do: a local change to publish, a notice from the sync folder, or a folder the
// system would not watch (which is then looked at every interval). An app at rest with nothing
// changed wakes for none of them. Main thread; the reader asks for ticks and says after each
// whether it still wants one.

#include <QObject>
#include <QTimer>

#include <functional>

class SyncTicks final : public QObject {
    Q_OBJECT
public:
    SyncTicks(int intervalMilliseconds, std::function<void()> tick, QObject* parent = nullptr);

    // Running from now on; the first tick comes one interval later. A running start starts over.
    void start();
    // No tick after this one, until the next start.
    void stop();
    bool isRunning() const { return running_; }
    // How many times `start` was called.
    int starts() const { return starts_; }

    // Asks for a tick: one comes at most an interval from now (none while stopped); requests
    // before it make that one tick.
    void request();
    // A tick is asked for and not yet run.
    bool isPending() const { return timer_.isActive(); }
    // A tick runs now (the timer's or one called directly): it answers the requests before it.
    void taken() { timer_.stop(); }

private:
    QTimer timer_;
    std::function<void()> tick_;
    bool running_ = false;
    int starts_ = 0;
};
