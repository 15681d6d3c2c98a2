#include "Platform/sim/SimHotKeys.h"

#include "Platform/KeyPositions.h"

namespace Platform::sim {

QList<std::optional<HotKeyRef>> SimHotKeys::registerHotKeys(const QList<HotKeyRequest>& requests)
{
    ++passes;
    QList<std::optional<HotKeyRef>> result;
    for (const auto& request : requests) {
        const quint32 modifiers = request.modifiers & HotKeyModifier::all;
        if (!KeyPositions::x11KeyCode(request.keyCode) ||
            occupied.count({request.keyCode, modifiers}) || find(request.keyCode, modifiers)) {
            result.append(std::nullopt);
            continue;
        }
        const HotKeyRef ref = next_++;
        HotKeyRequest stored = request;
        stored.modifiers = modifiers;
        registered_.emplace(ref, stored);
        result.append(ref);
    }
    return result;
}

void SimHotKeys::unregisterHotKey(HotKeyRef ref)
{
    registered_.erase(ref);
    down_.erase(ref);
}

void SimHotKeys::setHandler(quint32 signature, Handler handler)
{
    if (handler)
        handlers_.insert(signature, std::move(handler));
    else
        handlers_.remove(signature);
}

std::optional<QString> SimHotKeys::layoutKeyName(quint32 keyCode) const
{
    if (unnamedLayout)
        return std::nullopt;
    const auto it = names.constFind(keyCode);
    if (it != names.constEnd())
        return *it;
    return KeyPositions::usLabel(keyCode);
}

std::optional<HotKeyRef> SimHotKeys::find(quint32 keyCode, quint32 modifiers) const
{
    for (const auto& [ref, request] : registered_) {
        if (request.keyCode == keyCode && request.modifiers == (modifiers & HotKeyModifier::all))
            return ref;
    }
    return std::nullopt;
}

bool SimHotKeys::press(quint32 keyCode, quint32 modifiers)
{
    const auto ref = find(keyCode, modifiers);
    if (!ref)
        return false;
    if (!down_.insert(*ref).second)
        return true;
    const HotKeyRequest request = registered_.at(*ref);
    const auto handler = handlers_.value(request.signature);
    if (handler)
        handler(request.id, true);
    return true;
}

bool SimHotKeys::release(quint32 keyCode, quint32 modifiers)
{
    const auto ref = find(keyCode, modifiers);
    if (!ref || !down_.erase(*ref))
        return false;
    const HotKeyRequest request = registered_.at(*ref);
    const auto handler = handlers_.value(request.signature);
    if (handler)
        handler(request.id, false);
    return true;
}

QList<SimHotKeys::Registration> SimHotKeys::registrations() const
{
    QList<Registration> result;
    for (const auto& [ref, request] : registered_)
        result.append({ref, request});
    return result;
}

} // namespace Platform::sim
