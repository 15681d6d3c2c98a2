#include "Platform/linux/XTestKeyEvents.h"

#include "Platform/InputTap.h"
#include "Platform/Platform.h"
#include "Platform/linux/X11Connection.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <QHash>

#include <initializer_list>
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

// The ModN mask that carries one of these keysyms in the server's modifier map.
unsigned int maskOf(Display* display, std::initializer_list<KeySym> syms, unsigned int fallback)
{
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map)
        return fallback;
    unsigned int mask = 0;
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex && !mask; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
            if (!code)
                continue;
            for (KeySym sym : syms) {
                if (XkbKeycodeToKeysym(display, code, 0, 0) == sym)
                    mask = 1u << modifier;
            }
        }
    }
    XFreeModifiermap(map);
    return mask ? mask : fallback;
}

// The keysym that types one character: Latin-1 characters are their own keysyms, line ends and
// tab are keys of their own, everything else the Unicode keysym.
KeySym keysymOf(char32_t character)
{
    if (character == U'\n' || character == U'\r')
        return XK_Return;
    if (character == U'\t')
        return XK_Tab;
    if ((character >= 0x20 && character <= 0x7E) || (character >= 0xA0 && character <= 0xFF))
        return static_cast<KeySym>(character);
    return static_cast<KeySym>(0x01000000 | character);
}

struct KeyPlace {
    KeyCode code = 0;
    bool shifted = false;
};

// Where the current group of the layout has the keysym, on the plain or the shifted level.
KeyPlace placeOf(Display* display, KeySym sym, int group, int minCode, int maxCode)
{
    for (int level = 0; level < 2; ++level) {
        for (int code = minCode; code <= maxCode; ++code) {
            if (XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), group, level) == sym)
                return {static_cast<KeyCode>(code), level == 1};
        }
    }
    return {};
}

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
    Display* display = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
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
    XFlush(display);
    return true;
}

bool XTestKeyEvents::deleteBackward(int count)
{
    Connection* c = connection();
    if (!c || count <= 0)
        return c != nullptr;
    Display* display = c->display;
    const KeyCode key = XKeysymToKeycode(display, XK_BackSpace);
    if (!key)
        return false;
    Platform::inputTap().expectSynthesized(QList<quint32>(count, key));
    for (int i = 0; i < count; ++i) {
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
    }
    XFlush(display);
    return true;
}

bool XTestKeyEvents::type(const QString& text)
{
    Connection* c = connection();
    if (!c)
        return false;
    Display* display = c->display;
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    XkbStateRec state{};
    const int group = XkbGetState(display, XkbUseCoreKbd, &state) == Success ? state.group : 0;
    const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);

    // Keycodes without any keysym serve as spare keys for characters the layout lacks.
    int perCode = 0;
    KeySym* mapping = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode),
                                          maxCode - minCode + 1, &perCode);
    QList<KeyCode> spare;
    if (mapping) {
        for (int code = maxCode; code >= minCode; --code) {
            bool empty = true;
            for (int i = 0; i < perCode && empty; ++i)
                empty = mapping[(code - minCode) * perCode + i] == NoSymbol;
            if (empty)
                spare << static_cast<KeyCode>(code);
        }
        XFree(mapping);
    }

    struct Step {
        KeyPlace place;
    };
    QList<Step> steps;
    QHash<KeySym, KeyCode> borrowed;
    for (char32_t character : text.toUcs4()) {
        const KeySym sym = keysymOf(character);
        KeyPlace place = placeOf(display, sym, group, minCode, maxCode);
        if (!place.code) {
            if (!borrowed.contains(sym)) {
                if (spare.isEmpty())
                    continue; // no key left to carry it: the character is left out
                const KeyCode code = spare.takeFirst();
                KeySym syms[2] = {sym, sym};
                XChangeKeyboardMapping(display, code, 2, syms, 1);
                borrowed.insert(sym, code);
            }
            place = {borrowed.value(sym), false};
        }
        steps << Step{place};
    }
    if (!borrowed.isEmpty())
        XSync(display, False);

    QList<quint32> announced;
    for (const Step& step : steps) {
        if (step.place.shifted && shiftKey)
            announced << shiftKey;
        announced << step.place.code;
    }
    Platform::inputTap().expectSynthesized(announced);
    for (const Step& step : steps) {
        if (step.place.shifted && shiftKey)
            XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
        XTestFakeKeyEvent(display, step.place.code, True, CurrentTime);
        XTestFakeKeyEvent(display, step.place.code, False, CurrentTime);
        if (step.place.shifted && shiftKey)
            XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
    }
    XFlush(display);

    if (!borrowed.isEmpty()) {
        const QList<KeyCode> codes = borrowed.values();
        auto restore = [this, codes] {
            Connection* again = connection();
            if (!again)
                return;
            for (KeyCode code : codes) {
                KeySym none[1] = {NoSymbol};
                XChangeKeyboardMapping(again->display, code, 1, none, 1);
            }
            XFlush(again->display);
        };
        if (QCoreApplication::instance())
            QTimer::singleShot(spareRestoreMilliseconds, QCoreApplication::instance(), restore);
        else
            restore();
    }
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
    if (state & maskOf(display, {XK_Alt_L, XK_Alt_R, XK_Meta_L}, Mod1Mask))
        held |= alt;
    if (state & maskOf(display, {XK_Super_L, XK_Super_R}, Mod4Mask))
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
