#pragma once

#include "Platform/HotKeys.h"
#include "Platform/linux/x11/X11PrivateConnection.h"

#include <QAbstractNativeEventFilter>
#include <QHash>

#include <map>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace Platform::linux_backend {

class XkbKeyNames;

// Hot keys as passive key grabs on the root window of Qt's own X connection. Each combination
// is grabbed once for every state of the lock keys (NumLock, CapsLock, ScrollLock), so it works
// whatever they show; the masks of the locks, Super and Alt are read from the server's
// modifier map at each pass. A pass's grabs are checked together, in one round trip: a
// combination another client holds comes back BadAccess, is refused and keeps none of its
// grabs. Presses and releases arrive through Qt's native event filter; with the server's
// detectable auto-repeat a held key sends no releases in between, and repeats are dropped.
//
// Keys under `testSignature` are grabbed on a second connection of ours, opened at their first
// registration: the server refuses the app's grab of a combination held there (and theirs of
// one the app holds) with the BadAccess any other client would meet, and their presses never
// reach a handler.
//
// Without an X connection (offscreen, Wayland) registrations are only kept in-process and no
// key ever arrives, as in the simulation; a test key still keeps the app off its combination.
class X11HotKeys final : public HotKeys, private QAbstractNativeEventFilter {
public:
    X11HotKeys();
    ~X11HotKeys() override;

    QList<std::optional<HotKeyRef>> registerHotKeys(const QList<HotKeyRequest>& requests) override;
    void unregisterHotKey(HotKeyRef ref) override;
    void setHandler(quint32 signature, Handler handler) override;
    std::optional<QString> layoutKeyName(quint32 keyCode) const override;

private:
    struct Masks {
        quint16 super = XCB_MOD_MASK_4;
        quint16 alt = XCB_MOD_MASK_1;
        quint16 numLock = 0;
        quint16 scrollLock = 0;
        QList<quint16> lockStates() const;
    };
    struct Grab {
        HotKeyRequest request;
        xcb_keycode_t keycode = 0;
        quint16 modifiers = 0;  // X11 mask without locks
        QList<quint16> grabbed; // the full masks actually grabbed
        bool foreign = false;   // under testSignature, on the second connection
    };

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;
    bool handleKey(bool press, xcb_keycode_t keycode, quint16 state);
    void readMasks(xcb_connection_t* c);
    quint16 x11Modifiers(quint32 carbon) const;
    bool holdsCombination(quint32 keyCode, quint32 modifiers, bool foreign) const;
    xcb_connection_t* foreignConnection();
    xcb_connection_t* connectionOf(const Grab& grab) const;
    xcb_window_t rootOf(const Grab& grab) const;
    void ungrab(const Grab& grab) const;
    void deliver(const HotKeyRequest& request, bool pressed);
    void ensureWatching(xcb_connection_t* c) const;

    Masks masks_;
    std::map<HotKeyRef, Grab> grabs_;
    QHash<quint32, Handler> handlers_;
    std::map<xcb_keycode_t, HotKeyRef> down_;
    HotKeyRef next_ = 1;
    mutable bool watching_ = false;
    x11::PrivateConnection foreign_;
    xcb_window_t foreignRoot_ = XCB_NONE;
    bool foreignTried_ = false;
    mutable std::unique_ptr<XkbKeyNames> names_;
};

} // namespace Platform::linux_backend
