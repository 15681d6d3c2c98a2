#pragma once

#include "Platform/InputTap.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Platform::sim {

// The input tap fed by hand: `feed` hands a press to the subscribers of its kind, on the
// caller's thread (a test, or the benchmark's own tap thread). Like the display's tap, a press
// reads the subscribers from a list that (un)subscribing replaces, so it copies nothing.
class SimInputTap final : public InputTap {
public:
    int subscribe(int kinds, Handler handler) override;
    int subscribeText(TextHandler handler) override;
    void unsubscribe(int token) override;

    // A press as the display tells it; text subscribers also hear what it typed.
    void feed(const Press& press, const Typed& typed = {});
    // The kinds subscribed to now.
    int listening() const;
    // False: the display offers no way to listen, as a session without XInput.
    bool available = true;
    int subscribeCalls = 0;

private:
    struct Subscriber {
        int token;
        int kinds;
        Handler handler;
        TextHandler textHandler;
    };
    using Subscribers = std::vector<Subscriber>;
    int add(int kinds, Handler handler, TextHandler textHandler);

    mutable std::mutex lock_;
    std::shared_ptr<const Subscribers> subscribers_ = std::make_shared<Subscribers>();
    int next_ = 1;
};

} // namespace Platform::sim
