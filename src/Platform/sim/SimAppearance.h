#pragma once

#include "Platform/Appearance.h"
#include "Platform/Symbols.h"

namespace Platform::sim {

// A desktop whose appearance a test sets: light, standard contrast, no accent of its own
// until told otherwise. `set` announces a change only when the state really changes.
class SimAppearance final : public Appearance {
    Q_OBJECT
public:
    State current;
    QColor fallbackAccent = QColor(0x0A, 0x84, 0xFF);
    QColor windowBackground = QColor(0xEC, 0xEC, 0xEC);

    using Appearance::Appearance;

    State desktopState() const override { return current; }
    QColor accentColor() const override { return current.accent.value_or(fallbackAccent); }
    QColor windowBackgroundColor() const override { return windowBackground; }

    void set(const State& state)
    {
        if (state == current)
            return;
        current = state;
        emit changed();
    }
    void setDark(bool dark)
    {
        State next = current;
        next.dark = dark;
        set(next);
    }
    void setAccent(std::optional<QColor> accent)
    {
        State next = current;
        next.accent = accent;
        set(next);
    }
};

// No icon theme: every symbol is drawn by us, the same on every machine.
class SimSymbols final : public Symbols {
public:
    QIcon themeIcon(const QString&) const override { return {}; }
};

} // namespace Platform::sim
