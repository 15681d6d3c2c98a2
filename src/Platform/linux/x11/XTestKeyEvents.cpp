#include "Platform/linux/x11/XTestKeyEvents.h"

#include "Platform/linux/x11/X11Connection.h"
#include "Platform/linux/x11/X11ConnectionLoss.h"
#include "Platform/linux/x11/XTestTyping.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <utility>

namespace Platform::linux_backend {

struct XTestKeyEvents::Connection {
    Display* display = nullptr;
    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }
};

namespace {

// The modifier keys pressed around a synthesised key, in pressing order.
constexpr std::pair<int, KeySym> modifierKeys[] = {
    {KeyEvents::control, XK_Control_L},
    {KeyEvents::shift, XK_Shift_L},
    {KeyEvents::alt, XK_Alt_L},
    {KeyEvents::super, XK_Super_L},
};

} // namespace

XTestKeyEvents::XTestKeyEvents() = default;
XTestKeyEvents::~XTestKeyEvents() = default;

XTestKeyEvents::Connection* XTestKeyEvents::connection() const
{
    if (tried_)
        return connection_.get();
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    tried_ = true;
    const QByteArray name = x11::displayName();
    auto* display = static_cast<Display*>(x11::openDisplay(name));
    if (!display)
        return nullptr;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    connection_ = std::make_unique<Connection>();
    connection_->display = display;
    return connection_.get();
}

bool XTestKeyEvents::postClick(QPoint global)
{
    Connection* c = connection();
    if (!c)
        return false;
    XTestFakeMotionEvent(c->display, -1, global.x(), global.y(), CurrentTime);
    XTestFakeButtonEvent(c->display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(c->display, Button1, False, CurrentTime);
    XFlush(c->display);
    return true;
}

bool XTestKeyEvents::post(const QString& keyName, int modifiers)
{
    Connection* c = connection();
    if (!c)
        return false;
    Display* display = c->display;
    const KeySym sym = XStringToKeysym(keyName.toLatin1().constData());
    const KeyCode key = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (!key)
        return false;
    QList<KeyCode> pressed;
    for (const auto& [flag, modifierSym] : modifierKeys) {
        if (!(modifiers & flag))
            continue;
        if (const KeyCode code = XKeysymToKeycode(display, modifierSym)) {
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            pressed.prepend(code);
        }
    }
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    for (KeyCode code : pressed)
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    // A round trip, not a flush: when it returns the server has handled the keys and handed
    // them to the window that held the focus then, which the caller may check next. A busy
    // server would otherwise still hold them while the focus moves on.
    XSync(display, False);
    return true;
}

int XTestKeyEvents::heldModifiers() const
{
    Connection* c = connection();
    if (!c)
        return 0;
    Display* display = c->display;
    Window rootReturn = 0;
    Window childReturn = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int state = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &rootReturn, &childReturn, &rootX,
                       &rootY, &x, &y, &state))
        return 0;
    int held = 0;
    if (state & ShiftMask)
        held |= shift;
    if (state & ControlMask)
        held |= control;
    if (state & xtest::modifierMask(display, {XK_Alt_L, XK_Alt_R, XK_Meta_L}, Mod1Mask))
        held |= alt;
    if (state & xtest::modifierMask(display, {XK_Super_L, XK_Super_R}, Mod4Mask))
        held |= super;
    return held;
}

bool XTestKeyEvents::isAnyKeyDown() const
{
    Connection* c = connection();
    if (!c)
        return false;
    char keys[32] = {};
    XQueryKeymap(c->display, keys);
    for (char byte : keys) {
        if (byte != 0)
            return true;
    }
    return false;
}

} // namespace Platform::linux_backend
