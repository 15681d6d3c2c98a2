#include "Platform/sim/SimInputTap.h"

namespace Platform::sim {

int SimInputTap::subscribe(int kinds, Handler handler)
{
    std::lock_guard guard(lock_);
    ++subscribeCalls;
    if (!available)
        return 0;
    subscribers_[next_] = {kinds, std::move(handler)};
    return next_++;
}

void SimInputTap::unsubscribe(int token)
{
    std::lock_guard guard(lock_);
    subscribers_.erase(token);
}

void SimInputTap::feed(const Press& press)
{
    std::map<int, std::pair<int, Handler>> now;
    {
        std::lock_guard guard(lock_);
        now = subscribers_;
    }
    for (const auto& [token, subscriber] : now) {
        if (!press.isKey) {
            if (subscriber.first & buttons)
                subscriber.second(press);
        } else if (subscriber.first & text) {
            subscriber.second(press);
        } else if (subscriber.first & keys) {
            Press classOnly = press;
            classOnly.text.clear();
            classOnly.composing = false;
            subscriber.second(classOnly);
        }
    }
}

int SimInputTap::listening() const
{
    std::lock_guard guard(lock_);
    int kinds = 0;
    for (const auto& [token, subscriber] : subscribers_)
        kinds |= subscriber.first;
    return kinds;
}

} // namespace Platform::sim
