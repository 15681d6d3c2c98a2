#include "Platform/linux/X11InputTap.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/linux/X11Connection.h"
#include "Platform/linux/X11ConnectionLoss.h"
#include "Platform/linux/XTestTyping.h"

#include <QGuiApplication>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <future>
#include <utility>

#include <clocale>
#include <cstdlib>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

// Xlib defines macros (None, Bool, Status) that clash with Qt, so it comes last.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace Platform::linux_backend {

namespace {

constexpr auto startAnswer = std::chrono::seconds(1);

std::initializer_list<int> eventsFor(int kinds)
{
    static const std::initializer_list<int> none{};
    static const std::initializer_list<int> keys{XI_RawKeyPress, XI_RawKeyRelease};
    static const std::initializer_list<int> buttons{XI_RawButtonPress};
    static const std::initializer_list<int> both{XI_RawKeyPress, XI_RawKeyRelease,
                                                 XI_RawButtonPress};
    const bool k = kinds & (InputTap::keys | InputTap::text);
    const bool b = kinds & InputTap::buttons;
    return k && b ? both : k ? keys : b ? buttons : none;
}

// What the keys type: the server's keymap, group and modifiers when listening starts, followed
// by every press and release after, and the compose table of the user's locale for dead keys.
class TypedText {
public:
    explicit TypedText(const QByteArray& displayName)
    {
        connection_ =
            xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), nullptr);
        if (!connection_ || xcb_connection_has_error(connection_))
            return;
        if (!xkb_x11_setup_xkb_extension(
                connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
            return;
        context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!context_)
            return;
        const int32_t device = xkb_x11_get_core_keyboard_device_id(connection_);
        device_ = device;
        keymap_ = xkb_x11_keymap_new_from_device(context_, connection_, device,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (keymap_)
            state_ = xkb_x11_state_new_from_device(keymap_, connection_, device);
        const char* locale = std::getenv("LC_ALL");
        if (!locale || !*locale)
            locale = std::getenv("LC_CTYPE");
        if (!locale || !*locale)
            locale = std::getenv("LANG");
        if (!locale || !*locale)
            locale = "C";
        compose_ =
            xkb_compose_table_new_from_locale(context_, locale, XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (compose_)
            composeState_ = xkb_compose_state_new(compose_, XKB_COMPOSE_STATE_NO_FLAGS);
    }
    ~TypedText()
    {
        xkb_compose_state_unref(composeState_);
        xkb_compose_table_unref(compose_);
        xkb_state_unref(state_);
        xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
        if (connection_)
            xcb_disconnect(connection_);
    }
    bool isReady() const { return state_ != nullptr; }

    // Takes the server's keymap afresh: the user switched layout, a program changed the
    // mapping, or presses now come from another device. The modifiers and layout in use carry
    // over from our own state, which the presses read so far made: the server's state is
    // already past presses still on their way to us. A keymap that cannot be read keeps the
    // one before.
    void reload(const std::bitset<256>& down)
    {
        if (!context_ || device_ < 0)
            return;
        xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection_, device_,
                                                            XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!keymap)
            return;
        xkb_state* state = xkb_state_new(keymap);
        if (!state) {
            xkb_keymap_unref(keymap);
            return;
        }
        // Held keys pressed again, so their release lets go of what they hold.
        for (size_t key = 0; key < down.size(); ++key) {
            if (down.test(key))
                xkb_state_update_key(state, static_cast<xkb_keycode_t>(key), XKB_KEY_DOWN);
        }
        if (state_)
            xkb_state_update_mask(state, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                                  xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                                  xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                                  xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_DEPRESSED),
                                  xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_LATCHED),
                                  xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_LOCKED));
        xkb_state_unref(state_);
        xkb_keymap_unref(keymap_);
        keymap_ = keymap;
        state_ = state;
        if (composeState_)
            xkb_compose_state_reset(composeState_);
    }
    // Another program locked the keyboard to another layout (a desktop's layout switcher
    // does); a layout switched by its own keys already moved our state as the keys were read.
    void lockLayout(int group)
    {
        if (!state_ || group < 0 ||
            xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_LOCKED) ==
                static_cast<xkb_layout_index_t>(group))
            return;
        xkb_state_update_mask(state_, xkb_state_serialize_mods(state_, XKB_STATE_MODS_DEPRESSED),
                              xkb_state_serialize_mods(state_, XKB_STATE_MODS_LATCHED),
                              xkb_state_serialize_mods(state_, XKB_STATE_MODS_LOCKED),
                              xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_DEPRESSED),
                              xkb_state_serialize_layout(state_, XKB_STATE_LAYOUT_LATCHED),
                              static_cast<xkb_layout_index_t>(group));
    }

    // The press's text, compose state and chord, before the key itself changes the state.
    void describe(quint32 keycode, InputTap::KeyKind kind, InputTap::Typed& press)
    {
        if (!state_)
            return;
        press.chord =
            xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0 ||
            xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0 ||
            xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_LOGO, XKB_STATE_MODS_EFFECTIVE) > 0;
        const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, keycode);
        if (kind == InputTap::KeyKind::modifier)
            return;
        if (composeState_ && sym != XKB_KEY_NoSymbol &&
            xkb_compose_state_feed(composeState_, sym) == XKB_COMPOSE_FEED_ACCEPTED) {
            switch (xkb_compose_state_get_status(composeState_)) {
            case XKB_COMPOSE_COMPOSING:
                press.composing = true;
                return;
            case XKB_COMPOSE_COMPOSED: {
                char buffer[64] = {};
                xkb_compose_state_get_utf8(composeState_, buffer, sizeof buffer);
                xkb_compose_state_reset(composeState_);
                press.text = QString::fromUtf8(buffer);
                return;
            }
            case XKB_COMPOSE_CANCELLED:
                xkb_compose_state_reset(composeState_);
                return;
            case XKB_COMPOSE_NOTHING:
                break;
            }
        }
        char buffer[64] = {};
        xkb_state_key_get_utf8(state_, keycode, buffer, sizeof buffer);
        press.text = QString::fromUtf8(buffer);
    }
    void update(quint32 keycode, bool down)
    {
        if (state_)
            xkb_state_update_key(state_, keycode, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    }

private:
    xcb_connection_t* connection_ = nullptr;
    int32_t device_ = -1;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* compose_ = nullptr;
    xkb_compose_state* composeState_ = nullptr;
};

} // namespace

X11InputTap::X11InputTap() = default;

void X11InputTap::wake()
{
    if (wake_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
    }
}

void X11InputTap::replaceTyped(const Replacement& replacement, std::function<void(bool)> done)
{
    {
        std::lock_guard guard(lock_);
        if (running_ && !stopping_) {
            requests_.push_back({replacement, std::move(done)});
            done = {};
        }
    }
    if (done) {
        done(false);
        return;
    }
    wake();
}

X11InputTap::~X11InputTap()
{
    stop();
}

int X11InputTap::subscribe(int kinds, Handler handler)
{
    return add(kinds & (keys | buttons), std::move(handler), {});
}

int X11InputTap::subscribeText(TextHandler handler)
{
    return add(text | buttons, {}, std::move(handler));
}

int X11InputTap::add(int kinds, Handler handler, TextHandler textHandler)
{
    Subscribers copy;
    {
        std::lock_guard guard(lock_);
        copy = *subscribers_;
    }
    if (!running_) {
        // The first subscriber's kinds are asked for as the connection opens.
        wanted_ = kinds;
        if (!start())
            return 0;
    }
    int token = 0;
    {
        std::lock_guard guard(lock_);
        token = next_++;
    }
    copy.push_back({token, kinds, std::move(handler), std::move(textHandler)});
    publish(std::move(copy));
    return token;
}

void X11InputTap::unsubscribe(int token)
{
    Subscribers copy;
    {
        std::lock_guard guard(lock_);
        copy = *subscribers_;
    }
    std::erase_if(copy, [token](const Subscriber& s) { return s.token == token; });
    const bool empty = copy.empty();
    publish(std::move(copy));
    // Nobody listens: no connection, no thread, nothing the server sends us.
    if (empty)
        stop();
}

void X11InputTap::publish(Subscribers subscribers)
{
    int kinds = 0;
    for (const auto& s : subscribers)
        kinds |= s.kinds;
    {
        std::lock_guard guard(lock_);
        subscribers_ = std::make_shared<const Subscribers>(std::move(subscribers));
    }
    if (wanted_.exchange(kinds) != kinds)
        wake();
}

bool X11InputTap::start()
{
    if (thread_.joinable())
        stop();
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) {
        if (!reported_) {
            reported_ = true;
            log().info(QStringLiteral("inputtap"),
                       QStringLiteral("no X11 display; system-wide input sounds are off"));
        }
        return false;
    }
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0)
        return false;
    stopping_ = false;
    auto ready = std::make_shared<std::promise<bool>>();
    auto answer = ready->get_future();
    thread_ = std::thread(&X11InputTap::run, this, x11::displayName(), ready);
    const bool started = answer.wait_for(startAnswer) == std::future_status::ready && answer.get();
    if (started) {
        const int kinds = wanted_;
        const bool anyKeys = kinds & (keys | text);
        log().info(QStringLiteral("inputtap"),
                   anyKeys && (kinds & buttons)
                       ? QStringLiteral("listening for key and button presses")
                   : anyKeys ? QStringLiteral("listening for key presses")
                             : QStringLiteral("listening for button presses"));
    } else {
        stop();
        if (!reported_) {
            reported_ = true;
            log().info(QStringLiteral("inputtap"),
                       QStringLiteral("the display offers no raw XInput 2.2 events; system-wide "
                                      "input sounds are off"));
        }
    }
    return started;
}

void X11InputTap::stop()
{
    stopping_ = true;
    wake();
    if (thread_.joinable())
        thread_.join();
    // Replacements the thread never reached are left out.
    std::deque<Request> left;
    {
        std::lock_guard guard(lock_);
        left.swap(requests_);
    }
    for (auto& request : left) {
        if (request.done)
            request.done(false);
    }
    if (wake_ >= 0)
        ::close(wake_);
    wake_ = -1;
    running_ = false;
}

void X11InputTap::deliver(const Press& press, int kind, const Typed* typed)
{
    std::shared_ptr<const Subscribers> now;
    {
        std::lock_guard guard(lock_);
        now = subscribers_;
    }
    const Typed nothing;
    for (const auto& s : *now) {
        if (!(s.kinds & kind))
            continue;
        if (s.textHandler)
            s.textHandler(press, typed ? *typed : nothing);
        else if (s.handler)
            s.handler(press);
    }
}

void X11InputTap::run(QByteArray displayName, std::shared_ptr<std::promise<bool>> ready)
{
    // Named so a look at the process shows which thread hears the presses.
    pthread_setname_np(pthread_self(), "tolvane-tap");
    int opcode = 0;
    int selected = wanted_.load();
    auto* d =
        static_cast<Display*>(x11::openRawEventDisplay(displayName, eventsFor(selected), &opcode));
    if (!d) {
        ready->set_value(false);
        return;
    }
    // Each time the window manager gives a window the keyboard, it says so on the root's
    // _NET_ACTIVE_WINDOW, and every such notice counts as a new window, even when it names the
    // one named before: the server hands a closed program's window ids to the next program
    // that connects, so a newly opened window can carry the id of the one it replaces. Heard
    // on this connection, the notice comes in its place among the presses, however late the
    // main thread would hear of it.
    const Window root = DefaultRootWindow(d);
    const Atom activeAtom = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(d, root, PropertyChangeMask);
    // In force before the first subscriber hears that we listen.
    XSync(d, False);
    selected_ = selected;
    running_ = true;
    ready->set_value(true);

    std::unique_ptr<TypedText> typed;
    const auto typedText = [&]() -> TypedText* {
        if (!(wanted_.load() & text))
            return nullptr;
        if (!typed)
            typed = std::make_unique<TypedText>(displayName);
        return typed->isReady() ? typed.get() : nullptr;
    };
    // Made before the first press, so reading the keymap never holds up a press's delivery.
    typedText();
    // A layout switch or a new mapping reaches us as the keyboard's own notifications; both
    // the key classes and the typed text follow it.
    int xkbEvent = 0;
    int group = 0;
    int lockedGroup = -1;
    {
        int xkbOpcode = 0;
        int xkbError = 0;
        int xkbMajor = XkbMajorVersion;
        int xkbMinor = XkbMinorVersion;
        if (XkbQueryExtension(d, &xkbOpcode, &xkbEvent, &xkbError, &xkbMajor, &xkbMinor)) {
            XkbSelectEvents(d, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                            XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
            XkbSelectEventDetails(d, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask,
                                  XkbGroupStateMask);
            XkbStateRec state{};
            if (XkbGetState(d, XkbUseCoreKbd, &state) == Success)
                group = state.group;
        } else {
            xkbEvent = -1;
        }
    }
    std::bitset<256> down;
    bool keymapChanged = false;
    // While we hold the server, the keymap waits: reading it takes another connection, which the
    // grab would stall.
    bool grabbed = false;
    const auto followKeymap = [&] {
        if (!keymapChanged || grabbed)
            return;
        keymapChanged = false;
        if (typed)
            typed->reload(down);
    };
    // The keys' class in the layout in use; a key the layout leaves empty keeps its first one.
    const auto keysymOf = [&](int keycode) {
        const auto code = static_cast<KeyCode>(keycode);
        KeySym sym = group > 0 ? XkbKeycodeToKeysym(d, code, group, 0) : NoSymbol;
        if (sym == NoSymbol)
            sym = XkbKeycodeToKeysym(d, code, 0, 0);
        return static_cast<uint32_t>(sym);
    };
    Time releasedAt[256] = {};
    // What text subscribers heard lately, for the presses that follow a replaced text.
    constexpr size_t heardKept = 256;
    std::deque<Heard> heard;
    quint64 serial = 0;
    // The keys our own replacement pressed, in the order the display reports them back.
    std::deque<quint32> ours;
    // Spare keys carrying characters of a replacement, and when they go back to nothing.
    QList<quint32> borrowed;
    std::chrono::steady_clock::time_point restoreAt{};
    const auto remember = [&](Press& press, const Typed& what) {
        press.serial = ++serial;
        heard.push_back({press, what});
        if (heard.size() > heardKept)
            heard.pop_front();
    };
    const auto handleEvent = [&](XEvent& event) {
        if (xkbEvent >= 0 && event.type == xkbEvent) {
            // Xlib reloads its own copy of the map for the key classes as it reads these.
            const auto* xkb = reinterpret_cast<const XkbEvent*>(&event);
            if (xkb->any.xkb_type == XkbNewKeyboardNotify || xkb->any.xkb_type == XkbMapNotify)
                keymapChanged = true;
            if (xkb->any.xkb_type == XkbStateNotify) {
                group = xkb->state.group;
                if (xkb->state.changed & XkbGroupLockMask)
                    lockedGroup = xkb->state.locked_group;
            }
            return;
        }
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            keymapChanged = true;
            return;
        }
        if (event.type == PropertyNotify) {
            if (event.xproperty.window == root && event.xproperty.atom == activeAtom &&
                (wanted_.load() & text)) {
                Press press;
                press.isKey = false;
                press.focusChanged = true;
                press.time = static_cast<quint32>(event.xproperty.time);
                remember(press, Typed{});
                deliver(press, text);
            }
            return;
        }
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != opcode ||
            !XGetEventData(d, cookie))
            return;
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        const int detail = raw->detail;
        if (cookie->evtype == XI_RawButtonPress) {
            Press press;
            press.isKey = false;
            press.time = static_cast<quint32>(raw->time);
            if (InputTap::buttonOf(detail, &press.button)) {
                remember(press, Typed{});
                deliver(press, buttons);
            }
        } else if (detail >= 0 && detail < 256 && cookie->evtype == XI_RawKeyRelease) {
            down.reset(static_cast<size_t>(detail));
            releasedAt[detail] = raw->time;
            if (TypedText* t = typedText())
                t->update(static_cast<quint32>(detail), false);
        } else if (detail >= 0 && detail < 256 && cookie->evtype == XI_RawKeyPress) {
            Press press;
            press.isRepeat = down.test(static_cast<size_t>(detail)) ||
                             (raw->time != 0 && releasedAt[detail] == raw->time);
            press.time = static_cast<quint32>(raw->time);
            press.key = InputTap::keyKind(keysymOf(detail));
            deliver(press, keys);
            // The new keymap takes the keys held before this one; this one it reads below.
            followKeymap();
            down.set(static_cast<size_t>(detail));
            const auto keycode = static_cast<quint32>(detail);
            const bool own = !ours.empty() && ours.front() == keycode;
            if (own)
                ours.pop_front();
            if (TypedText* t = typedText()) {
                if (lockedGroup >= 0)
                    t->lockLayout(std::exchange(lockedGroup, -1));
                // Our own typing still moves the state (its Shift presses, say).
                if (!own) {
                    Typed what;
                    t->describe(keycode, press.key, what);
                    remember(press, what);
                    deliver(press, text, &what);
                }
                if (!press.isRepeat)
                    t->update(keycode, true);
            }
        }
        XFreeEventData(d, cookie);
    };
    const auto drain = [&] {
        while (!stopping_ && XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            handleEvent(event);
        }
    };
    // One replacement, with nobody else's requests in between: first every press made so far
    // (the grab's round trip brings them), then our keys, then the presses they made.
    const auto replace = [&](const Replacement& replacement) {
        TypedText* t = typedText();
        XGrabServer(d);
        grabbed = true;
        XSync(d, False);
        drain();
        std::vector<Heard> since;
        bool known = replacement.after == 0 || replacement.after == serial;
        if (replacement.after != 0) {
            for (const Heard& h : heard) {
                if (h.press.serial == replacement.after)
                    known = true;
                else if (h.press.serial > replacement.after)
                    since.push_back(h);
            }
        }
        const auto keys = known && t ? keysFor(replacement, since) : std::nullopt;
        bool sent = false;
        if (keys) {
            const xtest::Typing typing = xtest::type(d, keys->erase, keys->text);
            sent = typing.sent;
            ours.insert(ours.end(), typing.pressed.begin(), typing.pressed.end());
            if (!typing.borrowed.isEmpty()) {
                borrowed << typing.borrowed;
                restoreAt = std::chrono::steady_clock::now() + xtest::spareKeyLifetime;
            }
            XSync(d, False);
            drain();
        }
        // A press of ours that did not come back (a key already down) must not hide a user's.
        ours.clear();
        XUngrabServer(d);
        XFlush(d);
        grabbed = false;
        return sent;
    };
    const auto restoreSpares = [&] {
        if (borrowed.isEmpty() || std::chrono::steady_clock::now() < restoreAt)
            return;
        xtest::restoreSpareKeys(d, borrowed);
        borrowed.clear();
    };
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {wake_, POLLIN, 0}};
    while (!stopping_) {
        drain();
        if (stopping_)
            break;
        // Between presses, so the next one does not wait for the new keymap.
        followKeymap();
        restoreSpares();
        // Waits for the next event without end, or until the spare keys are due.
        int timeout = -1;
        if (!borrowed.isEmpty()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                restoreAt - std::chrono::steady_clock::now());
            timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        if (poll(fds, 2, timeout) < 0)
            continue;
        // The server went away: the thread ends here on its own, so whoever stops the tap
        // later only joins a finished thread.
        if ((fds[0].revents & (POLLHUP | POLLERR)) || x11::isConnectionLost()) {
            x11::noteConnectionLost();
            break;
        }
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const auto got = ::read(wake_, &count, sizeof count);
            const int wanted = wanted_.load();
            if (wanted != selected) {
                selected = wanted;
                x11::selectRawEvents(d, eventsFor(selected));
                selected_ = selected;
                typedText();
            }
            for (;;) {
                Request request;
                {
                    std::lock_guard guard(lock_);
                    if (requests_.empty() || stopping_)
                        break;
                    request = std::move(requests_.front());
                    requests_.pop_front();
                }
                const bool sent = replace(request.replacement);
                if (request.done)
                    request.done(sent);
            }
        }
    }
    if (!borrowed.isEmpty())
        xtest::restoreSpareKeys(d, borrowed);
    XCloseDisplay(d);
    running_ = false;
}

} // namespace Platform::linux_backend
