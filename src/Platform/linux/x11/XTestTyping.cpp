#include "Platform/linux/x11/XTestTyping.h"

#include <QHash>
#include <QSet>

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
// xkb.h names a member "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <bitset>
#include <cstdlib>
#include <memory>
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

// Where the group has each of `syms`: on the plain level, or on the shifted one (which Shift
// held reaches as well); of several keys the lowest keycode, and the plain level before the
// shifted one. With Shift held, a plain level counts only on a key Shift does not change. One
// pass over the keys for the whole text: the keys are looked at level by level, not once per
// character.
QHash<KeySym, KeyPlace> placesOf(Display* display, const QSet<KeySym>& syms, int group, int minCode,
                                 int maxCode, bool shiftHeld)
{
    QHash<KeySym, KeyPlace> found;
    for (int level = 0; level < 2 && found.size() < syms.size(); ++level) {
        for (int code = minCode; code <= maxCode; ++code) {
            const auto key = static_cast<KeyCode>(code);
            const KeySym sym = XkbKeycodeToKeysym(display, key, group, level);
            if (sym == NoSymbol || !syms.contains(sym) || found.contains(sym))
                continue;
            if (level == 0 && shiftHeld) {
                const KeySym shifted = XkbKeycodeToKeysym(display, key, group, 1);
                if (shifted != NoSymbol && shifted != sym)
                    continue;
            }
            found.insert(sym, {key, level == 1});
        }
    }
    return found;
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

// The server's modifier map as `Keyboard` keeps it.
struct ModifierMap {
    int perModifier = 0;
    const unsigned char* keys = nullptr;
    KeyCode at(int modifier, int k) const { return keys[modifier * perModifier + k]; }
};

// The modifier keys held now (lock keys left out: letting go of them changes nothing, pressing
// them again would).
QList<KeyCode> heldModifierKeys(Display* display, const ModifierMap& map,
                                const std::bitset<256>& down)
{
    QList<KeyCode> held;
    for (int i = 0; i < 8 * map.perModifier; ++i) {
        const KeyCode code = map.keys[i];
        if (code && down.test(code) && !held.contains(code) &&
            !isLockKey(XkbKeycodeToKeysym(display, code, 0, 0)))
            held << code;
    }
    return held;
}

// The ModN mask that carries one of `keysyms` in `map`; `fallback` when none does.
unsigned int maskIn(Display* display, const ModifierMap& map,
                    std::initializer_list<unsigned long> keysyms, unsigned int fallback)
{
    for (int modifier = Mod1MapIndex; modifier <= Mod5MapIndex; ++modifier) {
        for (int k = 0; k < map.perModifier; ++k) {
            const KeyCode code = map.at(modifier, k);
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
    if (!map)
        return fallback;
    const unsigned int mask =
        maskIn(display, {map->max_keypermod, map->modifiermap}, keysyms, fallback);
    XFreeModifiermap(map);
    return mask;
}

void prepareKeyboardReads(Display* display)
{
    xcb_get_extension_data(XGetXCBConnection(display), &xcb_xkb_id);
}

std::optional<Keyboard> readKeyboard(Display* display)
{
    xcb_connection_t* c = XGetXCBConnection(display);
    // Cached since `prepareKeyboardReads`. A request of an extension the server lacks would
    // close the connection, so none is sent then.
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    if (!xkb || !xkb->present) {
        XSync(display, False);
        return std::nullopt;
    }
    // All asked at once: their answers come back together, one round trip for the three.
    const auto keymapAsked = xcb_query_keymap(c);
    const auto mapAsked = xcb_get_modifier_mapping(c);
    const auto stateAsked = xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD);
    const auto drop = [](void* reply) { std::free(reply); };
    const std::unique_ptr<xcb_query_keymap_reply_t, decltype(drop)> keymap(
        xcb_query_keymap_reply(c, keymapAsked, nullptr), drop);
    const std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(drop)> map(
        xcb_get_modifier_mapping_reply(c, mapAsked, nullptr), drop);
    const std::unique_ptr<xcb_xkb_get_state_reply_t, decltype(drop)> state(
        xcb_xkb_get_state_reply(c, stateAsked, nullptr), drop);
    if (!keymap || !map || !state)
        return std::nullopt;
    Keyboard now;
    now.baseMods = state->baseMods;
    now.latchedMods = state->latchedMods;
    now.lockedMods = state->lockedMods;
    now.group = state->group;
    for (int i = 0; i < 256; ++i) {
        if (keymap->keys[i / 8] & (1 << (i % 8)))
            now.down.set(static_cast<size_t>(i));
    }
    now.perModifier = map->keycodes_per_modifier;
    const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(map.get());
    now.modifierKeys.assign(keys, keys + xcb_get_modifier_mapping_keycodes_length(map.get()));
    now.modifierKeys.resize(static_cast<size_t>(8 * now.perModifier));
    return now;
}

Typing type(Display* display, const Keyboard& now, int erase, const QString& text)
{
    Typing typing;
    // Locks and latches are the keyboard's, not a key's: they are set aside by request and
    // put back the same way.
    const unsigned int locked = now.lockedMods;
    const unsigned int latched = now.latchedMods;
    if (latched)
        XkbLatchModifiers(display, XkbUseCoreKbd, latched, 0);
    if (locked)
        XkbLockModifiers(display, XkbUseCoreKbd, locked, 0);
    const ModifierMap map{now.perModifier, now.modifierKeys.data()};
    const std::bitset<256>& downNow = now.down;
    const QList<KeyCode> held = heldModifierKeys(display, map, downNow);
    const unsigned int chords = ControlMask |
                                maskIn(display, map, {XK_Alt_L, XK_Alt_R, XK_Meta_L}, Mod1Mask) |
                                maskIn(display, map, {XK_Super_L, XK_Super_R}, Mod4Mask);
    // A held modifier that XTEST pressed (another program typing, a Shift of the user's own
    // XTEST keys) lets go for our keys and is pressed again after them; one held on a real
    // keyboard stays, and the characters are picked with it in mind.
    for (KeyCode code : held)
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    // Setting the locks and latches aside leaves the held modifiers and the group alone, so
    // without a held modifier let go the state is the one read first.
    XkbStateRec during{};
    during.base_mods = static_cast<unsigned char>(now.baseMods);
    during.group = static_cast<unsigned char>(now.group);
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
    const QList<uint> characters = text.toUcs4();
    QSet<KeySym> wanted;
    for (char32_t character : characters)
        wanted.insert(keysymOf(character));
    const QHash<KeySym, KeyPlace> layout =
        spareOnly ? QHash<KeySym, KeyPlace>{}
                  : placesOf(display, wanted, group, minCode, maxCode, shiftHeld);
    for (char32_t character : characters) {
        const KeySym sym = keysymOf(character);
        KeyPlace place = layout.value(sym);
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
