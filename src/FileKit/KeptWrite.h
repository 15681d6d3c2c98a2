#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace FileKit {

// The one rule for trying a failed save again, whatever the store: a second after the failure,
// then twice as long after each try that failed too, up to half a minute, so room that comes
// back on a full disk is used within seconds and a disk that stays full costs a try every half
// a minute at most. The owner says when a save failed and when everything is written; `retry`
// runs on the timer. Without an application (a tool that only reads) nothing is timed. Main
// thread only.
class SaveRetry {
public:
    static constexpr int firstRetryMilliseconds = 1'000;
    static constexpr int longestRetryMilliseconds = 30'000;
    // The wait before the next try after `failedRetries` tries on the timer that failed.
    static int delay(int failedRetries);

    explicit SaveRetry(std::function<void()> retry);
    SaveRetry(const SaveRetry&) = delete;
    SaveRetry& operator=(const SaveRetry&) = delete;

    // A save failed: a try is set for after the wait the tries so far call for, unless one is
    // set already (a later failure does not put it off).
    void failed();
    // Everything is written: no try is set, and the next failure waits the first wait again.
    void landed();
    bool isSet() const { return timer_.isActive(); }
    // The wait of the try that is set.
    int waitMilliseconds() const { return timer_.interval(); }
    // Runs the try that is set at once, as its timer would.
    void fireForTesting();

private:
    void fire();

    std::function<void()> retry_;
    int failedRetries_ = 0;
    QTimer timer_;
};

// The latest write of one feature file, kept until it lands. A store hands each save over as a
// closure that holds the content it writes and answers whether it was written; one that fails
// (a full disk, a folder that cannot be written) is kept, tried again by `SaveRetry`'s rule,
// superseded by the next save, and tried once more at the end (quit). `waitingChanged` tells the
// store's window when a save starts and stops waiting, so it can say so. Main thread only.
class KeptWrite : public QObject {
    Q_OBJECT
public:
    using Attempt = std::function<bool()>;

    explicit KeptWrite(QObject* parent = nullptr);
    // Tries what still waits once more.
    ~KeptWrite() override;

    // Runs `attempt` now; when it fails it is kept in place of any earlier one. True when written.
    bool write(Attempt attempt);
    // Runs what waits now, as the timer does; true when nothing waits any more.
    bool retry();
    bool isWaiting() const { return static_cast<bool>(waiting_); }
    const SaveRetry& retryTimer() const { return retry_; }

signals:
    void waitingChanged();

private:
    Attempt waiting_;
    SaveRetry retry_;
};

} // namespace FileKit
