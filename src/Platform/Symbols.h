#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Platform {

// System symbol names ("checkmark", "xmark" ...) as the views name their glyphs, shown with
// the desktop's icon theme where it has a matching icon and with a glyph we draw ourselves
// where it has none. The backend decides where theme icons come from; the simulation has none,
// so tests always see the drawn glyphs. Main thread only.
class Symbols {
public:
    virtual ~Symbols() = default;

    // The theme icon for a symbol, null when the theme has none (or the symbol is unknown).
    virtual QIcon themeIcon(const QString& symbol) const = 0;
    // The theme icon of one freedesktop icon name ("go-up"), null when the theme has none.
    virtual QIcon freedesktopIcon(const QString&) const { return {}; }

    // The freedesktop icon names tried for a symbol, best first; empty for an unknown symbol.
    static QStringList freedesktopNames(const QString& symbol);
    // Every symbol name the app's views use.
    static QStringList knownSymbols();
    // Our own glyph for a symbol in `color`, transparent elsewhere; an unknown symbol draws a
    // small outlined square so that a missing mapping shows instead of vanishing.
    static QPixmap drawn(const QString& symbol, QSize size, const QColor& color,
                         qreal devicePixelRatio = 1.0);
};

// The glyph for a symbol in one colour: the theme icon recoloured (symbol icons are
// single-colour) or the drawn fallback.
QPixmap symbolPixmap(const QString& symbol, QSize size, const QColor& color,
                     qreal devicePixelRatio = 1.0);

} // namespace Platform
