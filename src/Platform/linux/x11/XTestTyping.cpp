#include "Platform/linux/x11/XTestTyping.h"

#include <QHash>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <bitset>
#include <optional>

namespace Platform::linux_backend::xtest {

namespace {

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

// Where the group has the keysym: on the plain level, or on the shifted one (which Shift held
// reaches as well). With Shift held, a plain level counts only on a key Shift does not change.
KeyPlace placeOf(Display* display, KeySym sym, int group, int minCode, int maxCode, bool shiftHeld)
{
    for (int level = 0; level < 2; ++level) {
        for (int code = minCode; code <= maxCode; ++code) {
            const auto key = static_cast<KeyCode>(code);
            if (XkbKeycodeToKeysym(display, key, group, level) != sym)
                continue;
            if (level == 0 && shiftHeld) {
                const KeySym shifted = XkbKeycodeToKeysym(display, key, group, 1);
                if (shifted != NoSymbol && shifted != sym)
                    continue;
            }
            return {key, level == 1};
        }
    }
    return {};
}

bool isLockKey(KeySym sym)
{
    return sym == XK_Caps_Lock || sym == XK_Shift_Lock || sym == XK_Num_Lock ||
           sym == XK_ISO_Level3_Lock || sym == XK_ISO_Level5_Lock || sym == XK_Scroll_Lock;
}

std::bitset<256> keysDown(Display* display)
{
    char keys[32] = {};
    XQueryKeymap(display, keys);
    std::bitset<256> down;
    for (int i = 0; i < 256; ++i) {
        if (keys[i / 8] & (1 << (i % 8)))
            down.set(static_cast<size_t>(i));
    }
    return down;
}

// The modifier keys held now (lock keys left out: letting go of them changes nothing, pressing
// them again would).
QList<KeyCode> heldModifierKeys(Display* display, const XModifierKeymap* map,
                                const std::bitset<256>& down)
{
    QList<KeyCode> held;
    if (!map)
        return held;
    for (int i = 0; i < 8 * map->max_keypermod; ++i) {
        const KeyCode code = map->modifiermap[i];
        if (code && down.test(code) && !held.contains(code) &&
            !isLockKey(XkbKeycodeToKeysym(display, code, 0, 0)))
            held << code;
    }
    return held;
}

// The ModN mask that carries one of `keysyms` in `map`; `fallback` when none does.
unsigned int maskIn(Display* display, const XModifierKeymap* map,
                    std::initializer_list<unsigned long> keysyms, unsigned int fallback)
{
    if (!map)
        return fallback;
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex; ++modifier) {
        for (int k = 0; k < map->max_keypermod; ++k) {
            const KeyCode code = map->modifiermap[modifier * map->max_keypermod + k];
            if (!code)
                continue;
            for (unsigned long sym : keysyms) {
                if (XkbKeycodeToKeysym(display, code, 0, 0) == sym)
                    return 1u << modifier;
            }
        }
    }
    return fallback;
}

// Keycodes without any keysym, highest first: they serve as spare keys.
QList<KeyCode> emptyKeycodes(Display* display, int minCode, int maxCode)
{
    QList<KeyCode> spare;
    int perCode = 0;
    KeySym* mapping = XGetKeyboardMapping(display, static_cast<KeyCode>(minCode),
                                          maxCode - minCode + 1, &perCode);
    if (!mapping)
        return spare;
    for (int code = maxCode; code >= minCode; --code) {
        bool empty = true;
        for (int i = 0; i < perCode && empty; ++i)
            empty = mapping[(code - minCode) * perCode + i] == NoSymbol;
        if (empty)
            spare << static_cast<KeyCode>(code);
    }
    XFree(mapping);
    return spare;
}

void press(Display* display, KeyCode code, Typing& typing)
{
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    typing.pressed << code;
}

} // namespace

unsigned int modifierMask(Display* display, std::initializer_list<unsigned long> keysyms,
                          unsigned int fallback)
{
    XModifierKeymap* map = XGetModifierMapping(display);
    const unsigned int mask = maskIn(display, map, keysyms, fallback);
    if (map)
        XFreeModifiermap(map);
    return mask;
}

Typing type(Display* display, int erase, const QString& text)
{
    Typing typing;
    XkbStateRec before{};
    if (XkbGetState(display, XkbUseCoreKbd, &before) != Success)
        return typing;
    // Locks and latches are the keyboard's, not a key's: they are set aside by request and
    // put back the same way.
    const unsigned int locked = before.locked_mods;
    const unsigned int latched = before.latched_mods;
    if (latched)
        XkbLatchModifiers(display, XkbUseCoreKbd, latched, 0);
    if (locked)
        XkbLockModifiers(display, XkbUseCoreKbd, locked, 0);
    // The modifier map and the keys down are read once for the whole replacement: each read is
    // a round trip, and the server is ours until the keys are out.
    XModifierKeymap* map = XGetModifierMapping(display);
    const auto downNow = keysDown(display);
    const QList<KeyCode> held = heldModifierKeys(display, map, downNow);
    const unsigned int chords = ControlMask |
                                maskIn(display, map, {XK_Alt_L, XK_Alt_R, XK_Meta_L}, Mod1Mask) |
                                maskIn(display, map, {XK_Super_L, XK_Super_R}, Mod4Mask);
    if (map)
        XFreeModifiermap(map);
    // A held modifier that XTEST pressed (another program typing, a Shift of the user's own
    // XTEST keys) lets go for our keys and is pressed again after them; one held on a real
    // keyboard stays, and the characters are picked with it in mind.
    for (KeyCode code : held)
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    // Setting the locks and latches aside leaves the held modifiers and the group alone, so
    // without a held modifier let go the state is the one read first.
    XkbStateRec during = before;
    QList<KeyCode> pressAgain;
    if (!held.isEmpty()) {
        XkbGetState(display, XkbUseCoreKbd, &during);
        const auto stillDown = keysDown(display);
        for (KeyCode code : held) {
            if (!stillDown.test(code))
                pressAgain << code;
        }
    }
    const auto putBack = [&] {
        for (KeyCode code : pressAgain) {
            XTestFakeKeyEvent(display, code, True, CurrentTime);
            typing.pressed << code;
        }
        if (locked)
            XkbLockModifiers(display, XkbUseCoreKbd, locked, locked);
        if (latched)
            XkbLatchModifiers(display, XkbUseCoreKbd, latched, latched);
        XFlush(display);
    };

    const unsigned int depressed = during.base_mods;
    if (depressed & chords) {
        putBack();
        return typing;
    }
    const bool shiftHeld = depressed & ShiftMask;
    // Anything else held (a third-level shift) would move the layout's own keys: only spare
    // keys, which have one symbol on every level, stay unchanged.
    const bool spareOnly = depressed & ~(ShiftMask | LockMask);
    const int group = during.group;

    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(display, &minCode, &maxCode);
    // Spare keys are looked for only when a character needs one.
    std::optional<QList<KeyCode>> spare;
    QList<KeyPlace> places;
    QHash<KeySym, KeyCode> borrowed;
    for (char32_t character : text.toUcs4()) {
        const KeySym sym = keysymOf(character);
        KeyPlace place =
            spareOnly ? KeyPlace{} : placeOf(display, sym, group, minCode, maxCode, shiftHeld);
        if (!place.code) {
            if (!borrowed.contains(sym)) {
                if (!spare)
                    spare = emptyKeycodes(display, minCode, maxCode);
                if (spare->isEmpty())
                    continue; // no key left to carry it: the character is left out
                const KeyCode code = spare->takeFirst();
                KeySym syms[2] = {sym, sym};
                XChangeKeyboardMapping(display, code, 2, syms, 1);
                borrowed.insert(sym, code);
                typing.borrowed << code;
            }
            place = {borrowed.value(sym), false};
        }
        places << place;
    }

    const KeyCode backSpace = XKeysymToKeycode(display, XK_BackSpace);
    const KeyCode shiftKey = XKeysymToKeycode(display, XK_Shift_L);
    // A key still held down (most often the space that ended the abbreviation) would take our
    // press of it for a repeat, and its character would be lost: it is let go first. Its own
    // release comes later and finds it up, which the server passes over. The held modifiers
    // let go above are left out here.
    QList<KeyCode> letGo;
    const auto release = [&](KeyCode code) {
        if (code && downNow.test(code) && !held.contains(code) && code != shiftKey &&
            !letGo.contains(code)) {
            XTestFakeKeyEvent(display, code, False, CurrentTime);
            letGo << code;
        }
    };
    if (erase > 0)
        release(backSpace);
    for (const KeyPlace& place : places)
        release(place.code);
    for (int i = 0; i < erase && backSpace; ++i)
        press(display, backSpace, typing);
    for (const KeyPlace& place : places) {
        const bool withShift = place.shifted && !shiftHeld && shiftKey;
        if (withShift) {
            XTestFakeKeyEvent(display, shiftKey, True, CurrentTime);
            typing.pressed << shiftKey;
        }
        press(display, place.code, typing);
        if (withShift)
            XTestFakeKeyEvent(display, shiftKey, False, CurrentTime);
    }
    putBack();
    typing.sent = true;
    return typing;
}

void restoreSpareKeys(Display* display, const QList<quint32>& keycodes)
{
    for (quint32 code : keycodes) {
        KeySym none[1] = {NoSymbol};
        XChangeKeyboardMapping(display, static_cast<int>(code), 1, none, 1);
    }
    XFlush(display);
}

} // namespace Platform::linux_backend::xtest
