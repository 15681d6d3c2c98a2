#pragma once

#include "Platform/InputTap.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <deque>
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
// For `text` subscribers the thread also keeps a keyboard state of its own (libxkbcommon, from
// the server's keymap and state when listening starts, then followed press by press) and the
// locale's compose table, so it can tell what each press typed. Replacements are typed on the
// same connection and thread with the server grabbed: the thread first reads every press made
// so far, so it knows exactly which of the user's keys came after the replaced text, then
// sends its own keys, which no other client's can join until it lets go; the presses its
// keys make come back in the order sent and are not told to text subscribers. A text
// subscriber's own decision on this thread has its replacement sent from here, as the press
// that called for it is heard, with no hop to another thread and back.
class X11InputTap final : public InputTap {
public:
    X11InputTap();
    ~X11InputTap() override;

    int subscribe(int kinds, Handler handler) override;
    int subscribeText(TextHandler handler) override;
    int subscribeTextDeciding(TextHandler handler, Decide decide) override;
    void unsubscribe(int token) override;
    void replaceTyped(const Replacement& replacement, std::function<void(bool)> done) override;

    // True while the tap's thread runs (for tests and diagnostics).
    bool isRunning() const { return running_.load(); }
    // The kinds the server is asked for (for tests).
    int selectedKinds() const { return selected_.load(); }

private:
    struct Subscriber {
        int token;
        int kinds;
        Handler handler;
        TextHandler textHandler;
        Decide decide;
    };
    using Subscribers = std::vector<Subscriber>;
    // One listening run of the tap's thread (X11InputTap.cpp).
    class Session;

    bool start();
    void stop();
    void run(QByteArray displayName, std::shared_ptr<std::promise<bool>> ready);
    void publish(Subscribers subscribers);
    int add(int kinds, Handler handler, TextHandler textHandler, Decide decide = {});
    void deliver(const Press& press, int kind, const Typed* typed = nullptr);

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
    struct Request {
        Replacement replacement;
        std::function<void(bool)> done;
    };
    // Replacements waiting for the tap's thread, oldest first (guarded by lock_).
    std::deque<Request> requests_;
    void wake();
};

} // namespace Platform::linux_backend
