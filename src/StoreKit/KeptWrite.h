#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace StoreKit {

// The latest write of one feature file, kept until it lands. A store hands each save over as a
// closure that holds the content it writes and answers whether it was written; one that fails
// (a full disk, a folder that cannot be written) is kept, and is tried again a second later,
// then twice as long each time up to half a minute, superseded by the next save, and once more
// at the end (quit). `waitingChanged` tells the store's window when a save starts and stops
// waiting, so it can say so. Main thread only.
class KeptWrite : public QObject {
    Q_OBJECT
public:
    using Attempt = std::function<bool()>;
    static constexpr int firstRetryMilliseconds = 1'000;
    static constexpr int retryMilliseconds = 30'000;

    explicit KeptWrite(QObject* parent = nullptr);
    // Tries what still waits once more.
    ~KeptWrite() override;

    // Runs `attempt` now; when it fails it is kept in place of any earlier one. True when written.
    bool write(Attempt attempt);
    // Runs what waits now, as the timer does; true when nothing waits any more.
    bool retry();
    bool isWaiting() const { return static_cast<bool>(waiting_); }
    // The wait before the next try after `failures` tries that failed.
    static int retryDelay(int failures);

signals:
    void waitingChanged();

private:
    Attempt waiting_;
    int failures_ = 0;
    QTimer timer_;
};

} // namespace StoreKit
