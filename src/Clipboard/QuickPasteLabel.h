#pragma once

#include <QString>

// What a card says about pasting it by keyboard: the quick-paste shortcut that pastes it, or
// that it is what the clipboard holds now (the paste key pastes it).
struct QuickPasteLabel {
    enum class Kind { shortcut, commandV };
    Kind kind = Kind::commandV;
    // For a shortcut: its combination as shown ("Super+Alt+1") and as spoken.
    QString display;
    QString spoken;

    static QuickPasteLabel commandV() { return {Kind::commandV, {}, {}}; }
    static QuickPasteLabel shortcut(QString display, QString spoken)
    {
        return {Kind::shortcut, std::move(display), std::move(spoken)};
    }

    // The badge, its tooltip and what it adds to the card's accessible name.
    QString badgeText() const;
    QString toolTip() const;
    QString accessibilitySuffix() const;
};
