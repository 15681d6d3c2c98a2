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

int SimInputTap::subscribeText(TextHandler handler)
{
    std::lock_guard guard(lock_);
    ++subscribeCalls;
    if (!available)
        return 0;
    textSubscribers_[next_] = std::move(handler);
    return next_++;
}

void SimInputTap::unsubscribe(int token)
{
    std::lock_guard guard(lock_);
    subscribers_.erase(token);
    textSubscribers_.erase(token);
}

void SimInputTap::feed(const Press& press, const Typed& typed)
{
    std::map<int, std::pair<int, Handler>> now;
    std::map<int, TextHandler> texts;
    {
        std::lock_guard guard(lock_);
        now = subscribers_;
        texts = textSubscribers_;
    }
    const int kind = press.isKey ? keys : buttons;
    for (const auto& [token, subscriber] : now) {
        if (subscriber.first & kind)
            subscriber.second(press);
    }
    for (const auto& [token, handler] : texts)
        handler(press, press.isKey ? typed : Typed{});
}

int SimInputTap::listening() const
{
    std::lock_guard guard(lock_);
    int kinds = 0;
    for (const auto& [token, subscriber] : subscribers_)
        kinds |= subscriber.first;
    if (!textSubscribers_.empty())
        kinds |= text | buttons;
    return kinds;
}

} // namespace Platform::sim
