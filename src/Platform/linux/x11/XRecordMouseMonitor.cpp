#include "Platform/linux/x11/XRecordMouseMonitor.h"

#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11ConnectionLoss.h"

#include <QGuiApplication>
#include <QSocketNotifier>

// Xlib defines macros (None, Bool, Status) that clash with Qt, so it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/record.h>

namespace Platform::linux_backend {

namespace {

Display* display(void* p)
{
    return static_cast<Display*>(p);
}

} // namespace

XRecordMouseMonitor::XRecordMouseMonitor(Handler handler, Handler releaseHandler)
    : handler_(std::move(handler)), releaseHandler_(std::move(releaseHandler))
{}

XRecordMouseMonitor::~XRecordMouseMonitor()
{
    close();
}

bool XRecordMouseMonitor::start()
{
    if (isRunning())
        return true;
    if (!context_ && !open())
        return false;
    // Presses heard before the last stop may still be on their way: whatever comes before the
    // new recording's first reply is left out.
    ++startsAwaited_;
    if (!XRecordEnableContextAsync(
            display(data_), context_,
            reinterpret_cast<XRecordInterceptProc>(&XRecordMouseMonitor::intercept),
            reinterpret_cast<XPointer>(this))) {
        close();
        return false;
    }
    XFlush(display(data_));
    recording_ = true;
    notifier_->setEnabled(true);
    return true;
}

bool XRecordMouseMonitor::open()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const QByteArray name = x11::displayName();
    auto* control = static_cast<Display*>(x11::openDisplay(name));
    if (!control)
        return false;
    int major = 0;
    int minor = 0;
    if (!XRecordQueryVersion(control, &major, &minor)) {
        XCloseDisplay(control);
        return false;
    }
    auto* data = static_cast<Display*>(x11::openDisplay(name));
    if (!data) {
        XCloseDisplay(control);
        return false;
    }

    XRecordRange* range = XRecordAllocRange();
    if (!range) {
        XCloseDisplay(data);
        XCloseDisplay(control);
        return false;
    }
    // Button presses and releases only: the server then never sends this process a key.
    range->device_events.first = ButtonPress;
    range->device_events.last = ButtonRelease;
    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
    XFree(range);
    if (!context) {
        XCloseDisplay(data);
        XCloseDisplay(control);
        return false;
    }
    XSync(control, False);
    control_ = control;
    data_ = data;
    context_ = context;
    notifier_ = new QSocketNotifier(ConnectionNumber(data), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &XRecordMouseMonitor::readReplies);
    return true;
}

void XRecordMouseMonitor::stop()
{
    if (!isRunning())
        return;
    // The context and both connections are kept, quiet: a disabled context sends nothing, and
    // opening them again would cost the next panel's opening several round trips. The notifier
    // stays on to read the recording's last replies, which are dropped.
    recording_ = false;
    XRecordDisableContext(display(control_), context_);
    XSync(display(control_), False);
    received_.clear();
}

void XRecordMouseMonitor::close()
{
    stop();
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (context_) {
        XRecordFreeContext(display(control_), context_);
        XSync(display(control_), False);
    }
    if (data_)
        XCloseDisplay(display(data_));
    if (control_)
        XCloseDisplay(display(control_));
    data_ = nullptr;
    control_ = nullptr;
    context_ = 0;
    startsAwaited_ = 0;
    received_.clear();
}

void XRecordMouseMonitor::readReplies()
{
    if (!data_)
        return;
    // A closed socket stays readable: once the server is gone there is nothing left to read.
    if (x11::isConnectionLost()) {
        notifier_->setEnabled(false);
        return;
    }
    XRecordProcessReplies(display(data_));
    if (!recording_) {
        received_.clear();
        return;
    }
    // Handlers run only after Xlib is done with the connection: one of them may stop us.
    auto events = std::move(received_);
    received_.clear();
    for (const auto& event : events) {
        const Handler& handler = event.pressed ? handler_ : releaseHandler_;
        if (handler)
            handler(event.button);
    }
}

void XRecordMouseMonitor::intercept(char* closure, void* raw)
{
    auto* self = reinterpret_cast<XRecordMouseMonitor*>(closure);
    auto* data = static_cast<XRecordInterceptData*>(raw);
    if (data->category == XRecordStartOfData && self->startsAwaited_ > 0)
        --self->startsAwaited_;
    else if (data->category == XRecordFromServer && self->recording_ && self->startsAwaited_ == 0 &&
             data->data && data->data_len > 0) {
        const auto type = data->data[0] & 0x7f;
        const auto detail = data->data[1];
        // Buttons 4 to 7 are the scroll wheels of X11, not presses of a button.
        if ((type == ButtonPress || type == ButtonRelease) && (detail < 4 || detail > 7)) {
            self->received_.push_back({detail == 1   ? Platform::MouseButton::left
                                       : detail == 3 ? Platform::MouseButton::right
                                                     : Platform::MouseButton::other,
                                       type == ButtonPress});
        }
    }
    XRecordFreeData(data);
}

} // namespace Platform::linux_backend
