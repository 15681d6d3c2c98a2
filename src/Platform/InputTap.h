#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Platform {

// Listen-only key and button presses of the whole display, for the input sounds and text
// expansion. A `keys` subscriber learns only that a press happened and its kind — a class of
// key, never which key or what it typed; only a `text` subscriber (text expansion) is told what
// a key typed, made from the display's keymap, group and compose table. Nothing is passed on,
// changed or logged, and no key leaves the process. It runs on a thread of its own,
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
        // The display's time of the press in milliseconds; 0 when unknown.
        quint32 time = 0;
        // Counts the presses told to text subscribers, so one can name a press to
        // `replaceTyped`; 0 for the others.
        quint64 serial = 0;
        // Not a press: the display gave the keyboard to another window. Told to text
        // subscribers only (never `isKey`), in its place among the presses, so that a word is
        // held to the window it was typed in whatever else keeps the main thread busy.
        bool focusChanged = false;
        // The subscriber's own decision on the tap's thread already asked for a replacement
        // at this press (`subscribeTextDeciding`), which is on its way.
        bool replacing = false;
    };
    // What a key press typed, told to text subscribers only.
    struct Typed {
        // Dead keys composed, AltGr applied; empty for a key that types nothing and while a
        // compose sequence is under way.
        QString text;
        // A dead key or compose key started or went on with a sequence.
        bool composing = false;
        // Control, Alt or Super was held (Shift, Caps Lock and AltGr do not count).
        bool chord = false;
    };
    using TextHandler = std::function<void(const Press&, const Typed&)>;
    using Handler = std::function<void(const Press&)>;
    enum Kind { keys = 1, buttons = 2, text = 4 };

    virtual ~InputTap() = default;
    // Starts listening for `kinds` (answers within a second); 0 when the display offers no way
    // to listen, which is logged once.
    virtual int subscribe(int kinds, Handler handler) = 0;
    virtual void unsubscribe(int token) = 0;
    // Key and button presses, each key press with what it typed; unsubscribed like the others.
    // 0 when the display offers no way to listen.
    virtual int subscribeText(TextHandler handler)
    {
        Q_UNUSED(handler)
        return 0;
    }

    // Text that a text subscriber puts in place of text the user typed (text expansion): the
    // `erase` characters that end with the press numbered `after` go, `text` comes instead.
    // `after` 0 types `text` at the caret, whatever came before.
    struct Replacement {
        quint64 after = 0;
        int erase = 0;
        QString text;
    };
    // A replacement a text subscriber decides on at the tap's thread, as that thread hears the
    // press that calls for it; `done` is as `replaceTyped`'s.
    struct QuickReplacement {
        Replacement replacement;
        std::function<void(bool)> done;
    };
    // Asked on the tap's thread for every press told to its subscriber, in order and just
    // before the handler hears that press; must return at once and touch nothing the
    // subscriber's own thread changes. A replacement it gives is sent as `replaceTyped` sends
    // one, without waiting for the subscriber's thread, and the handler hears the press with
    // `replacing` set.
    using Decide = std::function<std::optional<QuickReplacement>(const Press&, const Typed&)>;
    // `subscribeText` with a decision on the tap's thread; a tap that cannot make one there
    // ignores `decide`, and the handler decides as it would without it.
    virtual int subscribeTextDeciding(TextHandler handler, Decide decide)
    {
        Q_UNUSED(decide)
        return subscribeText(std::move(handler));
    }
    // Sends the replacement as one piece for the user's typing: presses the user made after
    // `after` that already reached the app are taken out and made again after `text`, no key
    // of the user's lands inside it, and the keyboard's Shift, Caps Lock and other modifiers
    // leave `text` as it is. Our own presses are never told to text subscribers. `done` runs on
    // the tap's thread once the keys went out (true), or when the replacement was left out
    // and the user's text left exactly as typed (false): a press since `after` that cannot be
    // made again (a click, an arrow, a chord, another window taking the keyboard), a chord
    // modifier held, no display.
    virtual void replaceTyped(const Replacement& replacement, std::function<void(bool)> done)
    {
        Q_UNUSED(replacement)
        if (done)
            done(false);
    }

    // A press a text subscriber heard, with what it typed.
    struct Heard {
        Press press;
        Typed typed;
    };
    // The keys that carry out a replacement: BackSpace `erase` times, then `text` typed.
    struct Keys {
        int erase = 0;
        QString text;
        bool operator==(const Keys&) const = default;
    };
    // What to send so that the app holds what it would have held had `replacement` gone in
    // right after its press and the presses `since` (heard after it, already in the app)
    // followed it; none when one of them cannot be made again.
    static std::optional<Keys> keysFor(const Replacement& replacement,
                                       const std::vector<Heard>& since);

    // The class of a key from its level-0 keysym.
    static KeyKind keyKind(uint32_t keysym);
    // The kind of a button press by X button number; none for the wheel (4 to 7).
    static bool buttonOf(int number, Button* button);
};

} // namespace Platform
