#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QLabel;
class QPainter;
class QPointF;
class QRectF;
class QWidget;

// Colours and type of the panel's views.
namespace PanelStyle {
QFont font(double points, QFont::Weight weight = QFont::Normal, bool monospacedDigits = false);
QColor primary(const QWidget* widget);
QColor secondary(const QWidget* widget);
QColor tertiary(const QWidget* widget);
// The frosted fill under an event's bar or an agenda row. These lie on the panel's window
// itself, where no plate is under them: translucent only while the compositor blurs what is
// behind (`underBlur` of opacity), else opaque, so another window's words never read through.
QColor material(bool dark, double underBlur = 0.8);
// A calendar's colour from its stored text; the theme's accent when it has none or is not
// readable.
QColor calendarColor(const std::optional<QString>& hex, const QWidget* widget);
QColor accent(const QWidget* widget);
// The accent for words: the theme's, deepened (or, dark, lightened) toward the label ink where
// it would not read as words on the panel (the System theme's desktop accent is one mid blue
// in both appearances).
QColor accentText(const QWidget* widget);
// Text on the accent fill: near-black where the theme asks for dark text, else white.
QColor onAccent(const QWidget* widget);
QLabel* label(const QString& text, const QFont& font, QWidget* parent, bool secondary = false);
// Keeps a label's words in `ink` as resolved for it now and again each time the desktop's
// appearance changes: a colour taken once stays the light one on a panel that turns dark.
void followInk(QLabel* label, QColor (*ink)(const QWidget*));
// A symbol `size` across as a label.
QLabel* symbolLabel(const QString& symbol, int size, const QColor& color, QWidget* parent);
// The selection and today marks of a calendar cell.
void paintDayMarks(QPainter& painter, const QRectF& rect, double radius, bool selected, bool today,
                   const QWidget* widget);
// A symbol's glyph `size` across, centred in `box`.
void drawSymbol(QPainter& painter, const QString& symbol, const QRectF& box, double size,
                const QColor& color);
// A symbol's glyph `size` across, centred on `centre`.
void drawGlyph(QPainter& painter, const QString& symbol, const QPointF& centre, int size,
               const QColor& color, qreal devicePixelRatio);
} // namespace PanelStyle
