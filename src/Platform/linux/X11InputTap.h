#pragma once

#include "Platform/InputTap.h"

#include <QByteArray>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::linux_backend {

// The display's key and button presses from raw XInput 2 events, on a connection and a thread
// of its own that blocks in poll() with no timeout: it wakes only for a press (or a change of
// subscribers), asks the server only for the kinds its subscribers want, and stops with the
// last subscriber. A press is classed by its level-0 keysym; the key itself never leaves the
// thread. A repeat is a press of a key that is still down, or one at its release's server time.
class X11InputTap final : public InputTap {
public:
    X11InputTap();
    ~X11InputTap() override;

    int subscribe(int kinds, Handler handler) override;
    void unsubscribe(int token) override;

    // True while the tap's thread runs (for tests and diagnostics).
    bool isRunning() const { return running_.load(); }
    // The kinds the server is asked for (for tests).
    int selectedKinds() const { return selected_.load(); }

private:
    struct Subscriber {
        int token;
        int kinds;
        Handler handler;
    };
    using Subscribers = std::vector<Subscriber>;

    bool start();
    void stop();
    void run(QByteArray displayName, std::shared_ptr<std::promise<bool>> ready);
    void publish(Subscribers subscribers);
    void deliver(const Press& press, int kind);

    std::mutex lock_;
    std::shared_ptr<const Subscribers> subscribers_ = std::make_shared<Subscribers>();
    int next_ = 1;
    std::thread thread_;
    int wake_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> running_{false};
    std::atomic<int> wanted_{0};
    std::atomic<int> selected_{0};
    bool reported_ = false;
};

} // namespace Platform::linux_backend
