#include "Platform/sim/SimInputTap.h"

#include <algorithm>

namespace Platform::sim {

int SimInputTap::add(int kinds, Handler handler, TextHandler textHandler)
{
    std::lock_guard guard(lock_);
    ++subscribeCalls;
    if (!available)
        return 0;
    auto now = std::make_shared<Subscribers>(*subscribers_);
    now->push_back({next_, kinds, std::move(handler), std::move(textHandler)});
    subscribers_ = std::move(now);
    return next_++;
}

int SimInputTap::subscribe(int kinds, Handler handler)
{
    return add(kinds, std::move(handler), {});
}

int SimInputTap::subscribeText(TextHandler handler)
{
    return add(text | buttons, {}, std::move(handler));
}

void SimInputTap::unsubscribe(int token)
{
    std::lock_guard guard(lock_);
    auto now = std::make_shared<Subscribers>(*subscribers_);
    std::erase_if(*now, [token](const Subscriber& s) { return s.token == token; });
    subscribers_ = std::move(now);
}

void SimInputTap::feed(const Press& press, const Typed& typed)
{
    std::shared_ptr<const Subscribers> now;
    {
        std::lock_guard guard(lock_);
        now = subscribers_;
    }
    const int kind = press.isKey ? keys : buttons;
    // Key subscribers first, as before text subscribers: the sounds do not wait for expansion.
    for (const auto& s : *now) {
        if (s.handler && (s.kinds & kind))
            s.handler(press);
    }
    const Typed nothing;
    for (const auto& s : *now) {
        if (s.textHandler)
            s.textHandler(press, press.isKey ? typed : nothing);
    }
}

int SimInputTap::listening() const
{
    std::shared_ptr<const Subscribers> now;
    {
        std::lock_guard guard(lock_);
        now = subscribers_;
    }
    int kinds = 0;
    for (const auto& s : *now)
        kinds |= s.kinds;
    return kinds;
}

} // namespace Platform::sim
