#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class QKeyEvent;

// One key plus its modifier keys, as the global shortcuts store and register it: the key by
// its position (a virtual key code, see Platform/KeyPositions.h) and the modifiers as the
// mask of Platform/HotKeys.h (command 0x100, shift 0x200, option 0x800, control 0x1000).
struct KeyCombo {
    quint32 keyCode = 0;
    quint32 modifiers = 0;

    bool operator==(const KeyCombo&) const = default;
    auto operator<=>(const KeyCombo&) const = default;

    // The combination a key press in one of our windows stands for: Meta (Super) is command,
    // Alt option, Ctrl control, Shift shift; the key goes through its position. None for
    // anything but a key press, and for a key without a position.
    static std::optional<KeyCombo> fromEvent(const QKeyEvent& event);

    // The symbol form ("⌥⌘1", "⇧⌘Space") of the stored tables, logs and self-check.
    QString display() const;
    // The word form ("Option Command 1") of the same.
    QString spoken() const;
    // What a person sees and hears: "Super+Alt+1", "Ctrl+Shift+Space".
    QString linuxText() const;

    // The name of a key position: fixed names, then the function keys, then what the current
    // layout prints on it, else "#" and the code. Asked anew on every call.
    static QString keyName(quint32 keyCode);

    QJsonObject toJson() const;
    // Both fields are required, whole numbers that fit 32 bits.
    static std::optional<KeyCombo> fromJson(const QJsonValue& value);
};

size_t qHash(const KeyCombo& combo, size_t seed = 0);
