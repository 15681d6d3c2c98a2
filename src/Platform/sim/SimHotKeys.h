#pragma once

#include "Platform/HotKeys.h"

#include <QHash>

#include <map>
#include <set>

namespace Platform::sim {

// An in-process hot-key registry. Tests occupy combinations as another client would, press
// and release keys, and read what is registered. Keys are named from `names` first, then
// from a US layout.
class SimHotKeys final : public HotKeys {
public:
    struct Combination {
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        auto operator<=>(const Combination&) const = default;
    };
    struct Registration {
        HotKeyRef ref = 0;
        HotKeyRequest request;
    };

    std::set<Combination> occupied; // held by other clients: refused
    QHash<quint32, QString> names;  // layout names by key position, over the US ones
    int passes = 0;                 // calls of registerHotKeys
    bool unnamedLayout = false;     // true: the layout names no key at all

    QList<std::optional<HotKeyRef>> registerHotKeys(const QList<HotKeyRequest>& requests) override;
    void unregisterHotKey(HotKeyRef ref) override;
    void setHandler(quint32 signature, Handler handler) override;
    std::optional<QString> layoutKeyName(quint32 keyCode) const override;

    // A key press as the system would deliver it: true when a registered key took it. A
    // second press without a release is an auto-repeat and delivers nothing.
    bool press(quint32 keyCode, quint32 modifiers);
    bool release(quint32 keyCode, quint32 modifiers);

    QList<Registration> registrations() const;
    std::optional<HotKeyRef> find(quint32 keyCode, quint32 modifiers) const;
    bool hasHandler(quint32 signature) const { return handlers_.contains(signature); }

private:
    std::map<HotKeyRef, HotKeyRequest> registered_;
    QHash<quint32, Handler> handlers_;
    std::set<HotKeyRef> down_;
    HotKeyRef next_ = 1;
};

} // namespace Platform::sim
