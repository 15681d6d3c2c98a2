#pragma once

#include "Platform/InputTap.h"

#include <QStringList>

#include <memory>
#include <mutex>
#include <vector>

namespace Platform::sim {

// The input tap fed by hand: `feed` hands a press to the subscribers of its kind, on the
// caller's thread (a test, or the benchmark's own tap thread). Like the display's tap, a press
// reads the subscribers from a list that (un)subscribing replaces, so it copies nothing.
// Replacements go into `typed` and, when set, into `target`, the text of a pretend app that
// the test types into as well; with `deferred` on, presses reach the app (the test's `target`)
// at once but the subscribers only at `deliver`, as when the user types on while the main
// thread is busy.
class SimInputTap final : public InputTap {
public:
    int subscribe(int kinds, Handler handler) override;
    int subscribeText(TextHandler handler) override;
    // With `decides` on, a subscriber's decision is asked at `feed`, the display's moment, as
    // the display's tap asks it on its thread; off, it is left out, as by a tap that cannot.
    int subscribeTextDeciding(TextHandler handler, Decide decide) override;
    bool decides = false;
    void unsubscribe(int token) override;

    // A press as the display tells it; text subscribers also hear what it typed.
    void feed(const Press& press, const Typed& typed = {});
    // The kinds subscribed to now.
    int listening() const;
    // False: the display offers no way to listen, as a session without XInput.
    bool available = true;
    int subscribeCalls = 0;

    void replaceTyped(const Replacement& replacement, std::function<void(bool)> done) override;
    // Every replacement's keys, in order: "BackSpace×n" and the typed texts.
    QStringList typed;
    QString* target = nullptr;
    bool deferred = false;
    // Hands the deferred presses to the subscribers, oldest first; false when none waited.
    bool deliverOne();
    void deliver()
    {
        while (deliverOne()) {
        }
    }

private:
    struct Subscriber {
        int token;
        int kinds;
        Handler handler;
        TextHandler textHandler;
        Decide decide;
    };
    using Subscribers = std::vector<Subscriber>;
    int add(int kinds, Handler handler, TextHandler textHandler, Decide decide = {});

    mutable std::mutex lock_;
    std::shared_ptr<const Subscribers> subscribers_ = std::make_shared<Subscribers>();
    int next_ = 1;
    quint64 serial_ = 0;
    std::vector<Heard> heard_;
    std::vector<Heard> waiting_;
    void hand(const Press& press, const Typed& typed);
};

} // namespace Platform::sim
