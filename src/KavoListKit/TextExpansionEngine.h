#pragma once

// What text expansion remembers of the user's typing: the characters typed since the last word
// boundary (at most 40), and the moment a trigger character ends a word. It sees each key press
// as the text it made (the keyboard layout, Shift and dead keys already applied) or as one of the
// keys without text; any chord with Control, Alt or Super, any key without text (arrows, Escape,
// function keys), a button press and a change of the focused window start the word over.
// Knows nothing of snippets: the monitor asks the model what the word stands for. Main thread
// of its owner; no other state.

#include <QString>

#include <optional>

class TextExpansionEngine {
public:
    static constexpr int bufferLimit = 40;
    // The characters that end a shortcut.
    static const QString& triggerCharacters();

    struct KeyPress {
        enum class Kind {
            text,      // `text` is what the key typed; empty for a dead key
            backSpace, // removes the last character typed
            modifier,  // Shift, Control, … alone: changes nothing
            noText,    // any other key that types nothing
        };
        Kind kind = Kind::text;
        QString text;
        // Control, Alt or Super is held (Shift, Caps Lock and AltGr do not count).
        bool chord = false;
    };

    // A word ended by a trigger: the word, its length in characters as the user sees them,
    // and the trigger that ended it.
    struct Trigger {
        QString typed;
        int characters = 0;
        QString trigger;
        bool operator==(const Trigger&) const = default;
    };

    // Takes one key press; a trigger after a non-empty word gives that word (and the word starts
    // over).
    std::optional<Trigger> keyPressed(const KeyPress& press);
    // A button press or a change of the focused window.
    void reset() { buffer_.clear(); }

    const QString& buffer() const { return buffer_; }
    // The number of characters in `text` as the user sees them (an emoji with its modifiers is
    // one).
    static int characterCount(const QString& text);

private:
    QString buffer_;
};
