#include "Platform/linux/x11/X11InputTap.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11ConnectionLoss.h"
#include "Platform/linux/x11/X11TypedText.h"
#include "Platform/linux/x11/XTestTyping.h"

#include <QGuiApplication>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <future>
#include <utility>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

// Xlib defines macros (None, Bool, Status) that clash with Qt, so it comes last.
#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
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

int X11InputTap::subscribeTextDeciding(TextHandler handler, Decide decide)
{
    return add(text | buttons, {}, std::move(handler), std::move(decide));
}

int X11InputTap::add(int kinds, Handler handler, TextHandler textHandler, Decide decide)
{
    Subscribers copy;
    int token = 0;
    {
        std::lock_guard guard(lock_);
        copy = *subscribers_;
        token = next_++;
    }
    copy.push_back({token, kinds, std::move(handler), std::move(textHandler), std::move(decide)});
    const bool first = !running_;
    // Published before the thread starts: the first press after "listening" is logged has
    // somebody to reach, however long the main thread takes after the log line. The first
    // subscriber's kinds are asked for as the connection opens.
    publish(copy);
    if (first && !start()) {
        std::erase_if(copy, [token](const Subscriber& s) { return s.token == token; });
        publish(std::move(copy));
        return 0;
    }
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
        if (s.textHandler) {
            const Typed& what = typed ? *typed : nothing;
            std::optional<QuickReplacement> quick;
            if (s.decide)
                quick = s.decide(press, what);
            if (!quick) {
                s.textHandler(press, what);
                continue;
            }
            // Served by this thread's loop as soon as the presses already read are handled,
            // after any replacement asked for before it.
            replaceTyped(quick->replacement, std::move(quick->done));
            Press replacing = press;
            replacing.replacing = true;
            s.textHandler(replacing, what);
        } else if (s.handler)
            s.handler(press);
    }
}

// One listening run of the tap's thread, from the opened connection to the stop: what the
// keyboard does (keys down, layout group, keymap changes), what text subscribers heard lately,
// and our own replacement keys on their way back. Lives on the tap's thread only.
class X11InputTap::Session {
public:
    Session(X11InputTap& tap, QByteArray displayName)
        : tap_(tap), displayName_(std::move(displayName))
    {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the connection for the kinds wanted now; false when the display offers no raw
    // events.
    bool open();
    // The keymap read and the keyboard's notices asked for before the first press.
    void prepareKeyboard();
    // Hears and serves until the tap stops or the server goes away.
    void loop();
    // Gives back the spare keys and closes the connection.
    void close();

private:
    void listenForActiveWindow();
    void listenForKeyboardChanges();
    X11TypedText* typedText();
    void followKeymap();
    uint32_t keysymOf(int keycode) const;
    void remember(Press& press, const Typed& what);

    void handleEvent(XEvent& event);
    void handleKeyboardNotice(const XEvent& event);
    void handleActiveWindow(const XEvent& event);
    void handleRawEvent(XEvent& event);
    void handleButtonPress(int detail, Time time);
    void handleKeyRelease(int detail, Time time);
    void handleKeyPress(int detail, Time time);
    void drain();

    bool replace(const Replacement& replacement);
    void restoreSpares();
    int pollTimeout() const;
    void followSubscribers();
    void serveRequests();

    X11InputTap& tap_;
    const QByteArray displayName_;
    Display* d_ = nullptr;
    int opcode_ = 0;
    int selected_ = 0;
    Window root_ = 0;
    Atom activeAtom_ = 0;
    std::unique_ptr<X11TypedText> typed_;
    int xkbEvent_ = 0;
    int group_ = 0;
    int lockedGroup_ = -1;
    std::bitset<256> down_;
    bool keymapChanged_ = false;
    // While we hold the server, the keymap waits: reading it takes another connection, which
    // the grab would stall.
    bool grabbed_ = false;
    Time releasedAt_[256] = {};
    // What text subscribers heard lately, for the presses that follow a replaced text.
    static constexpr size_t heardKept = 256;
    std::deque<Heard> heard_;
    quint64 serial_ = 0;
    // The keys our own replacement pressed, in the order the display reports them back.
    std::deque<quint32> ours_;
    // Spare keys carrying characters of a replacement, and when they go back to nothing.
    QList<quint32> borrowed_;
    std::chrono::steady_clock::time_point restoreAt_{};
};

bool X11InputTap::Session::open()
{
    selected_ = tap_.wanted_.load();
    d_ = static_cast<Display*>(
        x11::openRawEventDisplay(displayName_, eventsFor(selected_), &opcode_));
    if (!d_)
        return false;
    listenForActiveWindow();
    // In force before the first subscriber hears that we listen.
    XSync(d_, False);
    tap_.selected_ = selected_;
    return true;
}

// Each time the window manager gives a window the keyboard, it says so on the root's
// _NET_ACTIVE_WINDOW, and every such notice counts as a new window, even when it names the one
// named before: the server hands a closed program's window ids to the next program that
// connects, so a newly opened window can carry the id of the one it replaces. Heard on this
// connection, the notice comes in its place among the presses, however late the main thread
// would hear of it.
void X11InputTap::Session::listenForActiveWindow()
{
    root_ = DefaultRootWindow(d_);
    activeAtom_ = x11::atom(XGetXCBConnection(d_), "_NET_ACTIVE_WINDOW");
    XSelectInput(d_, root_, PropertyChangeMask);
}

void X11InputTap::Session::prepareKeyboard()
{
    // Made before the first press, so reading the keymap never holds up a press's delivery.
    typedText();
    listenForKeyboardChanges();
}

// A layout switch or a new mapping reaches us as the keyboard's own notifications; both the key
// classes and the typed text follow it.
void X11InputTap::Session::listenForKeyboardChanges()
{
    int xkbOpcode = 0;
    int xkbError = 0;
    int xkbMajor = XkbMajorVersion;
    int xkbMinor = XkbMinorVersion;
    if (!XkbQueryExtension(d_, &xkbOpcode, &xkbEvent_, &xkbError, &xkbMajor, &xkbMinor)) {
        xkbEvent_ = -1;
        return;
    }
    XkbSelectEvents(d_, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    XkbSelectEventDetails(d_, XkbUseCoreKbd, XkbStateNotify, XkbGroupStateMask, XkbGroupStateMask);
    XkbStateRec state{};
    if (XkbGetState(d_, XkbUseCoreKbd, &state) == Success)
        group_ = state.group;
    xtest::prepareKeyboardReads(d_);
}

X11TypedText* X11InputTap::Session::typedText()
{
    if (!(tap_.wanted_.load() & text))
        return nullptr;
    if (!typed_)
        typed_ = std::make_unique<X11TypedText>(displayName_);
    return typed_->isReady() ? typed_.get() : nullptr;
}

void X11InputTap::Session::followKeymap()
{
    if (!keymapChanged_ || grabbed_)
        return;
    keymapChanged_ = false;
    if (typed_)
        typed_->reload(down_);
}

// The key's class in the layout in use; a key the layout leaves empty keeps its first one.
uint32_t X11InputTap::Session::keysymOf(int keycode) const
{
    const auto code = static_cast<KeyCode>(keycode);
    KeySym sym = group_ > 0 ? XkbKeycodeToKeysym(d_, code, group_, 0) : NoSymbol;
    if (sym == NoSymbol)
        sym = XkbKeycodeToKeysym(d_, code, 0, 0);
    return static_cast<uint32_t>(sym);
}

void X11InputTap::Session::remember(Press& press, const Typed& what)
{
    press.serial = ++serial_;
    heard_.push_back({press, what});
    if (heard_.size() > heardKept)
        heard_.pop_front();
}

void X11InputTap::Session::handleEvent(XEvent& event)
{
    if (xkbEvent_ >= 0 && event.type == xkbEvent_)
        handleKeyboardNotice(event);
    else if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        keymapChanged_ = true;
    } else if (event.type == PropertyNotify)
        handleActiveWindow(event);
    else
        handleRawEvent(event);
}

void X11InputTap::Session::handleKeyboardNotice(const XEvent& event)
{
    // Xlib reloads its own copy of the map for the key classes as it reads these.
    const auto* xkb = reinterpret_cast<const XkbEvent*>(&event);
    if (xkb->any.xkb_type == XkbNewKeyboardNotify || xkb->any.xkb_type == XkbMapNotify)
        keymapChanged_ = true;
    if (xkb->any.xkb_type == XkbStateNotify) {
        group_ = xkb->state.group;
        if (xkb->state.changed & XkbGroupLockMask)
            lockedGroup_ = xkb->state.locked_group;
    }
}

void X11InputTap::Session::handleActiveWindow(const XEvent& event)
{
    if (event.xproperty.window != root_ || event.xproperty.atom != activeAtom_ ||
        !(tap_.wanted_.load() & text))
        return;
    Press press;
    press.isKey = false;
    press.focusChanged = true;
    press.time = static_cast<quint32>(event.xproperty.time);
    remember(press, Typed{});
    tap_.deliver(press, text);
}

void X11InputTap::Session::handleRawEvent(XEvent& event)
{
    XGenericEventCookie* cookie = &event.xcookie;
    if (cookie->type != GenericEvent || cookie->extension != opcode_ || !XGetEventData(d_, cookie))
        return;
    const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
    const int detail = raw->detail;
    if (cookie->evtype == XI_RawButtonPress)
        handleButtonPress(detail, raw->time);
    else if (detail >= 0 && detail < 256 && cookie->evtype == XI_RawKeyRelease)
        handleKeyRelease(detail, raw->time);
    else if (detail >= 0 && detail < 256 && cookie->evtype == XI_RawKeyPress)
        handleKeyPress(detail, raw->time);
    XFreeEventData(d_, cookie);
}

void X11InputTap::Session::handleButtonPress(int detail, Time time)
{
    Press press;
    press.isKey = false;
    press.time = static_cast<quint32>(time);
    if (InputTap::buttonOf(detail, &press.button)) {
        remember(press, Typed{});
        tap_.deliver(press, buttons);
    }
}

void X11InputTap::Session::handleKeyRelease(int detail, Time time)
{
    down_.reset(static_cast<size_t>(detail));
    releasedAt_[detail] = time;
    if (X11TypedText* t = typedText())
        t->update(static_cast<quint32>(detail), false);
}

void X11InputTap::Session::handleKeyPress(int detail, Time time)
{
    Press press;
    press.isRepeat =
        down_.test(static_cast<size_t>(detail)) || (time != 0 && releasedAt_[detail] == time);
    press.time = static_cast<quint32>(time);
    press.key = InputTap::keyKind(keysymOf(detail));
    tap_.deliver(press, keys);
    // The new keymap takes the keys held before this one; this one it reads below.
    followKeymap();
    down_.set(static_cast<size_t>(detail));
    const auto keycode = static_cast<quint32>(detail);
    const bool own = !ours_.empty() && ours_.front() == keycode;
    if (own)
        ours_.pop_front();
    X11TypedText* t = typedText();
    if (!t)
        return;
    if (lockedGroup_ >= 0)
        t->lockLayout(std::exchange(lockedGroup_, -1));
    // Our own typing still moves the state (its Shift presses, say).
    if (!own) {
        Typed what;
        t->describe(keycode, press.key, what);
        remember(press, what);
        tap_.deliver(press, text, &what);
    }
    if (!press.isRepeat)
        t->update(keycode, true);
}

void X11InputTap::Session::drain()
{
    while (!tap_.stopping_ && XPending(d_) > 0) {
        XEvent event;
        XNextEvent(d_, &event);
        handleEvent(event);
    }
}

// One replacement, with nobody else's requests in between: first every press made so far (the
// round trip that reads the keyboard once the server is ours brings them), then our keys, then
// the presses they made.
bool X11InputTap::Session::replace(const Replacement& replacement)
{
    X11TypedText* t = typedText();
    XGrabServer(d_);
    grabbed_ = true;
    const std::optional<xtest::Keyboard> keyboard = xtest::readKeyboard(d_);
    drain();
    std::vector<Heard> since;
    bool known = replacement.after == 0 || replacement.after == serial_;
    if (replacement.after != 0) {
        for (const Heard& h : heard_) {
            if (h.press.serial == replacement.after)
                known = true;
            else if (h.press.serial > replacement.after)
                since.push_back(h);
        }
    }
    const auto keys = known && t && keyboard ? keysFor(replacement, since) : std::nullopt;
    bool sent = false;
    if (keys) {
        const xtest::Typing typing = xtest::type(d_, *keyboard, keys->erase, keys->text);
        sent = typing.sent;
        ours_.insert(ours_.end(), typing.pressed.begin(), typing.pressed.end());
        if (!typing.borrowed.isEmpty()) {
            borrowed_ << typing.borrowed;
            restoreAt_ = std::chrono::steady_clock::now() + xtest::spareKeyLifetime;
        }
        XSync(d_, False);
        drain();
    }
    // A press of ours that did not come back (a key already down) must not hide a user's.
    ours_.clear();
    XUngrabServer(d_);
    XFlush(d_);
    grabbed_ = false;
    return sent;
}

void X11InputTap::Session::restoreSpares()
{
    if (borrowed_.isEmpty() || std::chrono::steady_clock::now() < restoreAt_)
        return;
    xtest::restoreSpareKeys(d_, borrowed_);
    borrowed_.clear();
}

// Without end, or until the spare keys are due.
int X11InputTap::Session::pollTimeout() const
{
    if (borrowed_.isEmpty())
        return -1;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(restoreAt_ - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// The server is asked for what the subscribers want now.
void X11InputTap::Session::followSubscribers()
{
    const int wanted = tap_.wanted_.load();
    if (wanted == selected_)
        return;
    selected_ = wanted;
    x11::selectRawEvents(d_, eventsFor(selected_));
    tap_.selected_ = selected_;
    typedText();
}

void X11InputTap::Session::serveRequests()
{
    for (;;) {
        Request request;
        {
            std::lock_guard guard(tap_.lock_);
            if (tap_.requests_.empty() || tap_.stopping_)
                break;
            request = std::move(tap_.requests_.front());
            tap_.requests_.pop_front();
        }
        const bool sent = replace(request.replacement);
        if (request.done)
            request.done(sent);
    }
}

void X11InputTap::Session::loop()
{
    pollfd fds[2] = {{ConnectionNumber(d_), POLLIN, 0}, {tap_.wake_, POLLIN, 0}};
    while (!tap_.stopping_) {
        drain();
        if (tap_.stopping_)
            break;
        // Between presses, so the next one does not wait for the new keymap.
        followKeymap();
        restoreSpares();
        if (poll(fds, 2, pollTimeout()) < 0)
            continue;
        // The server went away: the thread ends here on its own, so whoever stops the tap
        // later only joins a finished thread.
        if ((fds[0].revents & (POLLHUP | POLLERR)) || x11::isConnectionLost()) {
            x11::noteConnectionLost();
            break;
        }
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const auto got = ::read(tap_.wake_, &count, sizeof count);
            followSubscribers();
            serveRequests();
        }
    }
}

void X11InputTap::Session::close()
{
    if (!borrowed_.isEmpty())
        xtest::restoreSpareKeys(d_, borrowed_);
    x11::forgetAtoms(XGetXCBConnection(d_));
    XCloseDisplay(d_);
    d_ = nullptr;
}

void X11InputTap::run(QByteArray displayName, std::shared_ptr<std::promise<bool>> ready)
{
    // Named so a look at the process shows which thread hears the presses.
    pthread_setname_np(pthread_self(), "tolvane-tap");
    Session session(*this, std::move(displayName));
    if (!session.open()) {
        ready->set_value(false);
        return;
    }
    running_ = true;
    ready->set_value(true);
    session.prepareKeyboard();
    session.loop();
    session.close();
    running_ = false;
}

} // namespace Platform::linux_backend
