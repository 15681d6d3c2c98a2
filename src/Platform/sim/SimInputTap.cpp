#include "Platform/sim/SimInputTap.h"

#include <algorithm>

namespace Platform::sim {

int SimInputTap::add(int kinds, Handler handler, TextHandler textHandler, Decide decide)
{
    std::lock_guard guard(lock_);
    ++subscribeCalls;
    if (!available)
        return 0;
    auto now = std::make_shared<Subscribers>(*subscribers_);
    now->push_back({next_, kinds, std::move(handler), std::move(textHandler), std::move(decide)});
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

int SimInputTap::subscribeTextDeciding(TextHandler handler, Decide decide)
{
    return add(text | buttons, {}, std::move(handler), std::move(decide));
}

void SimInputTap::unsubscribe(int token)
{
    std::lock_guard guard(lock_);
    auto now = std::make_shared<Subscribers>(*subscribers_);
    std::erase_if(*now, [token](const Subscriber& s) { return s.token == token; });
    subscribers_ = std::move(now);
}

void SimInputTap::feed(const Press& pressed, const Typed& typed)
{
    Press press = pressed;
    {
        std::lock_guard guard(lock_);
        press.serial = ++serial_;
        heard_.push_back({press, typed});
        if (heard_.size() > 256)
            heard_.erase(heard_.begin());
    }
    if (decides) {
        std::shared_ptr<const Subscribers> now;
        {
            std::lock_guard guard(lock_);
            now = subscribers_;
        }
        const Typed nothing;
        for (const auto& s : *now) {
            if (!s.decide)
                continue;
            if (auto quick = s.decide(press, press.isKey ? typed : nothing)) {
                replaceTyped(quick->replacement, std::move(quick->done));
                press.replacing = true;
            }
        }
    }
    if (deferred) {
        waiting_.push_back({press, typed});
        return;
    }
    hand(press, typed);
}

bool SimInputTap::deliverOne()
{
    if (waiting_.empty())
        return false;
    const Heard next = waiting_.front();
    waiting_.erase(waiting_.begin());
    hand(next.press, next.typed);
    return true;
}

void SimInputTap::replaceTyped(const Replacement& replacement, std::function<void(bool)> done)
{
    std::vector<Heard> since;
    if (replacement.after != 0) {
        std::lock_guard guard(lock_);
        for (const Heard& h : heard_) {
            if (h.press.serial > replacement.after)
                since.push_back(h);
        }
    }
    const auto keys = keysFor(replacement, since);
    if (keys) {
        if (keys->erase > 0)
            typed.append(QStringLiteral("BackSpace×%1").arg(keys->erase));
        if (!keys->text.isEmpty())
            typed.append(keys->text);
        if (target) {
            target->chop(keys->erase);
            target->append(keys->text);
        }
    }
    if (done)
        done(keys.has_value());
}

void SimInputTap::hand(const Press& press, const Typed& typed)
{
    std::shared_ptr<const Subscribers> now;
    {
        std::lock_guard guard(lock_);
        now = subscribers_;
    }
    const int kind = press.isKey ? keys : buttons;
    // Key subscribers first, as before text subscribers: the sounds do not wait for expansion.
    for (const auto& s : *now) {
        if (s.handler && (s.kinds & kind) && !press.focusChanged)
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
