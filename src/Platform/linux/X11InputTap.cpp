#include "Platform/linux/X11InputTap.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/linux/X11Connection.h"

#include <QGuiApplication>

#include <bitset>
#include <chrono>
#include <future>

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
    const bool k = kinds & InputTap::keys;
    const bool b = kinds & InputTap::buttons;
    return k && b ? both : k ? keys : b ? buttons : none;
}

} // namespace

X11InputTap::X11InputTap() = default;

X11InputTap::~X11InputTap()
{
    stop();
}

int X11InputTap::subscribe(int kinds, Handler handler)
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
    copy.push_back({token, kinds, std::move(handler)});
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
    if (wanted_.exchange(kinds) != kinds && wake_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
    }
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
        log().info(QStringLiteral("inputtap"),
                   kinds == (keys | buttons)
                       ? QStringLiteral("listening for key and button presses")
                   : kinds & keys ? QStringLiteral("listening for key presses")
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
    if (wake_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
    }
    if (thread_.joinable())
        thread_.join();
    if (wake_ >= 0)
        ::close(wake_);
    wake_ = -1;
    running_ = false;
}

void X11InputTap::deliver(const Press& press, int kind)
{
    std::shared_ptr<const Subscribers> now;
    {
        std::lock_guard guard(lock_);
        now = subscribers_;
    }
    for (const auto& s : *now) {
        if (s.kinds & kind)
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
    selected_ = selected;
    running_ = true;
    ready->set_value(true);

    std::bitset<256> down;
    Time releasedAt[256] = {};
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {wake_, POLLIN, 0}};
    while (!stopping_) {
        while (!stopping_ && XPending(d) > 0) {
            XEvent event;
            XNextEvent(d, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != opcode ||
                !XGetEventData(d, cookie))
                continue;
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            const int detail = raw->detail;
            if (cookie->evtype == XI_RawButtonPress) {
                Press press;
                press.isKey = false;
                if (InputTap::buttonOf(detail, &press.button))
                    deliver(press, buttons);
            } else if (detail >= 0 && detail < 256 && cookie->evtype == XI_RawKeyRelease) {
                down.reset(static_cast<size_t>(detail));
                releasedAt[detail] = raw->time;
            } else if (detail >= 0 && detail < 256 && cookie->evtype == XI_RawKeyPress) {
                Press press;
                press.isRepeat = down.test(static_cast<size_t>(detail)) ||
                                 (raw->time != 0 && releasedAt[detail] == raw->time);
                down.set(static_cast<size_t>(detail));
                press.key = InputTap::keyKind(static_cast<uint32_t>(
                    XkbKeycodeToKeysym(d, static_cast<KeyCode>(detail), 0, 0)));
                deliver(press, keys);
            }
            XFreeEventData(d, cookie);
        }
        if (stopping_)
            break;
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const auto got = ::read(wake_, &count, sizeof count);
            const int wanted = wanted_.load();
            if (wanted != selected) {
                selected = wanted;
                x11::selectRawEvents(d, eventsFor(selected));
                selected_ = selected;
            }
        }
    }
    XCloseDisplay(d);
    running_ = false;
}

} // namespace Platform::linux_backend
