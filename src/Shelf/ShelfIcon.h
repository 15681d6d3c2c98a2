#pragma once

#include <QImage>
#include <QString>

// What a Shelf tile shows: the item's own glyph cut from the bar (drawn in the text colour
// when it is a template), the owning app's icon, a symbol (Tolvane's own modules) or a
// placeholder when nothing better is known.
struct ShelfIcon {
    enum class Kind { glyph, app, symbol, placeholder };

    Kind kind = Kind::placeholder;
    QImage image;
    bool isTemplate = false;
    QString symbol;

    static ShelfIcon glyph(QImage image, bool isTemplate)
    {
        return {Kind::glyph, std::move(image), isTemplate, {}};
    }
    static ShelfIcon app(QImage image) { return {Kind::app, std::move(image), false, {}}; }
    static ShelfIcon named(QString symbol) { return {Kind::symbol, {}, false, std::move(symbol)}; }
    static ShelfIcon placeholder() { return {}; }

    friend bool operator==(const ShelfIcon&, const ShelfIcon&) = default;
};
