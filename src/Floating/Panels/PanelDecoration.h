#pragma once

#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Look/Theme.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QUrl>

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QWidget;

// What the shared panel widgets (header, capsules, cards, search field, carousel) ask of the
// floating look: the shared surface, test frames, the tool's theme, the round controls and the
// privacy-settings opener. The built-in hooks are the look's own helpers; a test replaces them
// with recorders to read back what a widget asked for. Main thread only.
class QLabel;
class QToolButton;

namespace PanelDecoration {

struct Hooks {
    // Draws `widget` on the shared floating surface.
    std::function<void(QWidget*, const FloatingSurfaces::Style&)> surface;
    // Records `widget`'s frame under a test identifier for the self-check runner.
    std::function<void(QWidget*, const QString&)> testFrame;
    // Stops recording `widget` under that identifier (a card that moved to another position).
    std::function<void(QWidget*, const QString&)> dropTestFrame;
    // The highlight theme of the tool that `widget` belongs to.
    std::function<Theme(const QWidget*)> theme;
    // Steps the floating panels aside and opens a pane of the system settings.
    std::function<void(const QUrl&)> openSettings;
    // A 30-point round icon button of the floating tools with a tooltip.
    std::function<QAbstractButton*(const QString& symbol, const QString& help, QWidget* parent)>
        roundControl;
};

// Replaces the hooks that are set in `hooks`; unset ones keep their current implementation.
void install(const Hooks& hooks);
// Back to the built-in implementations, the floating look's.
void resetForTesting();

// Every call also records what was asked on the widget, so a test reads it back without the
// look: the surface style and the test identifier.
void surface(QWidget* widget, const FloatingSurfaces::Style& style);
void testFrame(QWidget* widget, const QString& name);
void dropTestFrame(QWidget* widget, const QString& name);
Theme theme(const QWidget* widget);
void openSettings(const QUrl& url);
QAbstractButton* roundControl(const QString& symbol, const QString& help, QWidget* parent);

QString testFrameName(const QWidget* widget);
FloatingSurfaces::Style surfaceStyle(const QWidget* widget);

// The text styles the widgets use, from the application font.
QFont headlineFont();
QFont captionFont();
QFont calloutFont();
QFont title2Font();
// Label colours of the widget's palette.
QColor primaryLabel(const QWidget* widget);
QColor secondaryLabel(const QWidget* widget);
// A label showing the symbol in the primary label colour of its palette, now and whenever the
// palette changes (the desktop switched between light and dark): a glyph in the symbol's own
// black vanished on a dark page.
QLabel* glyphLabel(const QString& symbol, QSize size, QWidget* parent);
// The same in the secondary label colour (a card's kind, a field's magnifying glass): one drawn
// once in the light colour stood at 1.1:1 on a dark card after the desktop turned dark.
QLabel* secondaryGlyphLabel(const QString& symbol, QSize size, QWidget* parent);
// Shows another symbol in a label made by `glyphLabel` or `secondaryGlyphLabel`, which goes on
// following the palette.
void setGlyphSymbol(QLabel* label, const QString& symbol);

// Keeps `button`'s icon, `symbol` at `size`, in the secondary label colour of its palette, drawn
// again when the appearance changes.
void followSecondaryGlyph(QToolButton* button, const QString& symbol, QSize size);

// A borderless icon button of a list panel: an 18 pt glyph in the secondary label colour,
// named by `title` for accessibility, `help` as its tooltip.
QToolButton* iconButton(const QString& symbol, const QString& title, const QString& help,
                        QWidget* parent);

// A borderless footer button of a list panel: a 16 pt glyph in the label colour, named by
// `title`, `help` as its tooltip. It takes no focus: the panel never takes the keyboard.
QToolButton* footerButton(const QString& symbol, const QString& title, const QString& help,
                          QWidget* parent);

// The Settings and Close buttons that end a list panel's footer, added to `footer` in that
// order; each calls its action when there is one.
struct FooterEnd {
    QToolButton* settings = nullptr;
    QToolButton* close = nullptr;
};
FooterEnd addSettingsAndClose(QBoxLayout* footer, QWidget* parent, const QString& settingsHelp,
                              const QString& closeHelp, std::function<void()> openSettings,
                              std::function<void()> closePanel);

} // namespace PanelDecoration
