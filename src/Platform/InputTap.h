#pragma once

#include <QtGlobal>

#include <cstdint>
#include <functional>

namespace Platform {

// Listen-only key and button presses of the whole display, for the input sounds. It tells
// only that a press happened and its kind — a class of key, never which key or what it typed
// — and passes nothing on, changes nothing and logs no key. It runs on a thread of its own,
// started by the first subscriber and stopped with the last, and asks the display only for
// the presses its subscribers want; while nobody listens it costs nothing. Subscribe and
// unsubscribe on the main thread; handlers run on the tap's thread and must return at once.
class InputTap {
public:
    enum class KeyKind {
        ordinary,
        tab,
        space,
        backSpace,
        deleteKey,
        returnKey,
        keypadEnter,
        modifier
    };
    enum class Button { left, right, other };
    struct Press {
        bool isKey = true;
        KeyKind key = KeyKind::ordinary;
        // A held key's press, or one that follows its own release at the same instant.
        bool isRepeat = false;
        Button button = Button::left;
    };
    using Handler = std::function<void(const Press&)>;
    enum Kind { keys = 1, buttons = 2 };

    virtual ~InputTap() = default;
    // Starts listening for `kinds` (answers within a second); 0 when the display offers no way
    // to listen, which is logged once.
    virtual int subscribe(int kinds, Handler handler) = 0;
    virtual void unsubscribe(int token) = 0;

    // The class of a key from its level-0 keysym.
    static KeyKind keyKind(uint32_t keysym);
    // The kind of a button press by X button number; none for the wheel (4 to 7).
    static bool buttonOf(int number, Button* button);
};

} // namespace Platform
