#include "Platform/linux/x11/X11HotKeys.h"

#include "Platform/KeyPositions.h"
#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/XkbKeyNames.h"

#include <QCoreApplication>

#include <cstdlib>
#include <set>

// xkb.h names a member "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace Platform::linux_backend {

namespace {

// keysyms of the modifier keys whose masks the server's map decides
constexpr xcb_keysym_t numLockSym = 0xff7f;
constexpr xcb_keysym_t scrollLockSym = 0xff14;
constexpr xcb_keysym_t superLSym = 0xffeb;
constexpr xcb_keysym_t superRSym = 0xffec;
constexpr xcb_keysym_t altLSym = 0xffe9;
constexpr xcb_keysym_t altRSym = 0xffea;

template <typename T> struct Reply {
    T* value;
    ~Reply() { std::free(value); }
    T* operator->() const { return value; }
    explicit operator bool() const { return value != nullptr; }
};

constexpr quint16 relevantCore = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL;

} // namespace

QList<quint16> X11HotKeys::Masks::lockStates() const
{
    QList<quint16> locks{0};
    for (const quint16 lock : {quint16(XCB_MOD_MASK_LOCK), numLock, scrollLock}) {
        if (lock == 0)
            continue;
        const auto count = locks.size();
        for (qsizetype i = 0; i < count; ++i) {
            if (!(locks[i] & lock))
                locks.append(quint16(locks[i] | lock));
        }
    }
    return locks;
}

X11HotKeys::X11HotKeys() = default;

X11HotKeys::~X11HotKeys()
{
    for (const auto& [ref, grab] : grabs_)
        ungrab(grab);
    if (auto* c = x11::connection(); c && !grabs_.empty())
        xcb_flush(c);
    if (foreign_)
        xcb_flush(foreign_.get());
    if (watching_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11HotKeys::ensureWatching(xcb_connection_t* c) const
{
    if (watching_ || !QCoreApplication::instance())
        return;
    watching_ = true;
    // The filter only reads; const is about the registry, not the event stream.
    QCoreApplication::instance()->installNativeEventFilter(const_cast<X11HotKeys*>(this));
    // A held key repeats as presses alone, so one press is one press until the release.
    auto* xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    if (xkb && xkb->present) {
        Reply<xcb_xkb_use_extension_reply_t> use{xcb_xkb_use_extension_reply(
            c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr)};
        if (use && use->supported) {
            const quint32 flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
            Reply<xcb_xkb_per_client_flags_reply_t> flags{xcb_xkb_per_client_flags_reply(
                c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
                nullptr)};
        }
    }
}

void X11HotKeys::readMasks(xcb_connection_t* c)
{
    const auto* setup = xcb_get_setup(c);
    const auto modCookie = xcb_get_modifier_mapping(c);
    const auto keyCookie = xcb_get_keyboard_mapping(
        c, setup->min_keycode, quint8(setup->max_keycode - setup->min_keycode + 1));
    Reply<xcb_get_modifier_mapping_reply_t> mods{
        xcb_get_modifier_mapping_reply(c, modCookie, nullptr)};
    Reply<xcb_get_keyboard_mapping_reply_t> keys{
        xcb_get_keyboard_mapping_reply(c, keyCookie, nullptr)};
    Masks found;
    if (!mods || !keys) {
        masks_ = found;
        return;
    }
    const xcb_keycode_t* modKeys = xcb_get_modifier_mapping_keycodes(mods.value);
    const int perMod = mods->keycodes_per_modifier;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(keys.value);
    const int perKey = keys->keysyms_per_keycode;
    const int symCount = xcb_get_keyboard_mapping_keysyms_length(keys.value);
    bool superSeen = false;
    bool altSeen = false;
    quint16 superMask = 0;
    quint16 altMask = 0;
    // Shift, Lock and Control are fixed; Mod1 to Mod5 get their meaning from their keys.
    for (int mod = 3; mod < 8; ++mod) {
        const auto mask = quint16(1u << mod);
        for (int k = 0; k < perMod; ++k) {
            const xcb_keycode_t code = modKeys[mod * perMod + k];
            if (code == 0 || code < setup->min_keycode)
                continue;
            const int base = (code - setup->min_keycode) * perKey;
            for (int s = 0; s < perKey && base + s < symCount; ++s) {
                const xcb_keysym_t sym = syms[base + s];
                if (sym == numLockSym)
                    found.numLock = mask;
                else if (sym == scrollLockSym)
                    found.scrollLock = mask;
                else if ((sym == superLSym || sym == superRSym) && !superSeen) {
                    superSeen = true;
                    superMask = mask;
                } else if ((sym == altLSym || sym == altRSym) && !altSeen) {
                    altSeen = true;
                    altMask = mask;
                }
            }
        }
    }
    if (superSeen)
        found.super = superMask;
    if (altSeen)
        found.alt = altMask;
    masks_ = found;
}

quint16 X11HotKeys::x11Modifiers(quint32 carbon) const
{
    quint16 mask = 0;
    if (carbon & HotKeyModifier::command)
        mask |= masks_.super;
    if (carbon & HotKeyModifier::option)
        mask |= masks_.alt;
    if (carbon & HotKeyModifier::control)
        mask |= XCB_MOD_MASK_CONTROL;
    if (carbon & HotKeyModifier::shift)
        mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}

bool X11HotKeys::holdsCombination(quint32 keyCode, quint32 modifiers, bool foreign) const
{
    // With a server it judges the two connections against each other; without one we stand
    // in for it.
    const bool serverJudges = x11::connection() != nullptr;
    for (const auto& [ref, grab] : grabs_) {
        if (grab.foreign != foreign && serverJudges)
            continue;
        if (grab.request.keyCode == keyCode &&
            (grab.request.modifiers & HotKeyModifier::all) == (modifiers & HotKeyModifier::all))
            return true;
    }
    return false;
}

xcb_connection_t* X11HotKeys::foreignConnection()
{
    if (!foreignTried_ && x11::connection()) {
        foreignTried_ = true;
        const QByteArray name = x11::displayName();
        int screen = 0;
        x11::PrivateConnection c = x11::openConnection(name, &screen);
        if (c) {
            auto it = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
            for (int i = 0; i < screen && it.rem; ++i)
                xcb_screen_next(&it);
            if (it.rem) {
                foreignRoot_ = it.data->root;
                foreign_ = std::move(c);
            }
        }
    }
    return foreign_.get();
}

xcb_connection_t* X11HotKeys::connectionOf(const Grab& grab) const
{
    return grab.foreign ? foreign_.get() : x11::connection();
}

xcb_window_t X11HotKeys::rootOf(const Grab& grab) const
{
    return grab.foreign ? foreignRoot_ : x11::root();
}

void X11HotKeys::ungrab(const Grab& grab) const
{
    auto* c = connectionOf(grab);
    if (!c)
        return;
    for (const quint16 mask : grab.grabbed)
        xcb_ungrab_key(c, grab.keycode, rootOf(grab), mask);
}

QList<std::optional<HotKeyRef>> X11HotKeys::registerHotKeys(const QList<HotKeyRequest>& requests)
{
    QList<std::optional<HotKeyRef>> result(requests.size());
    auto* c = x11::connection();
    if (c) {
        ensureWatching(c);
        readMasks(c);
    }
    const auto locks = masks_.lockStates();
    const auto* setup = c ? xcb_get_setup(c) : nullptr;

    struct Pending {
        qsizetype index;
        Grab grab;
        xcb_connection_t* connection = nullptr;
        QList<xcb_void_cookie_t> cookies;
    };
    QList<Pending> pending;
    std::set<std::pair<quint32, quint32>> inThisPass;
    for (qsizetype i = 0; i < requests.size(); ++i) {
        const auto& request = requests[i];
        const auto keycode = KeyPositions::x11KeyCode(request.keyCode);
        const quint32 modifiers = request.modifiers & HotKeyModifier::all;
        const bool foreign = request.signature == testSignature;
        if (!keycode || holdsCombination(request.keyCode, modifiers, foreign) ||
            !inThisPass.insert({request.keyCode, modifiers}).second)
            continue;
        if (setup && (*keycode < setup->min_keycode || *keycode > setup->max_keycode))
            continue;
        Pending p{i, Grab{request, *keycode, x11Modifiers(modifiers), {}, foreign}, nullptr, {}};
        p.connection = c && foreign ? foreignConnection() : c;
        if (p.connection) {
            const xcb_window_t root = rootOf(p.grab);
            // Not owner events: every press goes to the root window, even while one of our
            // own windows has the keyboard, so the key never leaks into a text field.
            for (const quint16 lock : locks) {
                const auto mask = quint16(p.grab.modifiers | lock);
                p.cookies.append(xcb_grab_key_checked(p.connection, 0, root, mask, *keycode,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
                p.grab.grabbed.append(mask);
            }
        }
        pending.append(std::move(p));
    }
    // The first check waits for the server once; the later ones find their answers there.
    for (auto& p : pending) {
        bool refused = false;
        QList<quint16> kept;
        for (qsizetype k = 0; k < p.cookies.size(); ++k) {
            if (auto* error = xcb_request_check(p.connection, p.cookies[k])) {
                refused = true;
                std::free(error);
            } else {
                kept.append(p.grab.grabbed[k]);
            }
        }
        p.grab.grabbed = kept;
        if (refused) {
            ungrab(p.grab);
            continue;
        }
        const HotKeyRef ref = next_++;
        grabs_.emplace(ref, p.grab);
        result[p.index] = ref;
    }
    if (c)
        xcb_flush(c);
    if (foreign_)
        xcb_flush(foreign_.get());
    return result;
}

void X11HotKeys::unregisterHotKey(HotKeyRef ref)
{
    const auto it = grabs_.find(ref);
    if (it == grabs_.end())
        return;
    ungrab(it->second);
    // Waited for: the server orders no request of another connection after this one, and a
    // grab of the same keys there (another program's, or ours on the other connection) must
    // find them free once this returns.
    if (auto* c = connectionOf(it->second))
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    for (auto d = down_.begin(); d != down_.end();) {
        if (d->second == ref)
            d = down_.erase(d);
        else
            ++d;
    }
    grabs_.erase(it);
}

void X11HotKeys::setHandler(quint32 signature, Handler handler)
{
    if (handler)
        handlers_.insert(signature, std::move(handler));
    else
        handlers_.remove(signature);
}

std::optional<QString> X11HotKeys::layoutKeyName(quint32 keyCode) const
{
    const auto keycode = KeyPositions::x11KeyCode(keyCode);
    if (!keycode)
        return std::nullopt;
    auto* c = x11::connection();
    if (!c)
        return KeyPositions::usLabel(keyCode);
    ensureWatching(c); // a layout change must reach the cached keymap
    if (!names_) {
        if (auto names = XkbKeyNames::fromServer(c))
            names_ = std::make_unique<XkbKeyNames>(std::move(*names));
        else
            return std::nullopt;
    }
    return names_->name(*keycode);
}

void X11HotKeys::deliver(const HotKeyRequest& request, bool pressed)
{
    const auto it = handlers_.constFind(request.signature);
    if (it == handlers_.constEnd())
        return;
    // The handler may re-register every key, so it gets a copy of what it needs.
    const Handler handler = *it;
    handler(request.id, pressed);
}

bool X11HotKeys::handleKey(bool press, xcb_keycode_t keycode, quint16 state)
{
    if (!press) {
        const auto it = down_.find(keycode);
        if (it == down_.end())
            return false;
        const HotKeyRef ref = it->second;
        down_.erase(it);
        const auto grab = grabs_.find(ref);
        if (grab != grabs_.end())
            deliver(grab->second.request, false);
        return true;
    }
    if (down_.count(keycode))
        return true; // auto-repeat of a held hot key
    const quint16 relevant = relevantCore | masks_.super | masks_.alt;
    const quint16 modifiers = state & relevant;
    for (const auto& [ref, grab] : grabs_) {
        if (!grab.foreign && grab.keycode == keycode && grab.modifiers == modifiers) {
            down_[keycode] = ref;
            const HotKeyRequest request = grab.request;
            deliver(request, true);
            return true;
        }
    }
    return false;
}

bool X11HotKeys::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const auto kind = event->response_type & ~0x80;
    if (kind == XCB_MAPPING_NOTIFY) {
        names_.reset(); // the layout changed: names are read anew
        return false;
    }
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
        return false;
    auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
    if (key->event != x11::root())
        return false;
    return handleKey(kind == XCB_KEY_PRESS, key->detail, key->state);
}

} // namespace Platform::linux_backend
