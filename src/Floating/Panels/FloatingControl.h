#pragma once

#include "Floating/Look/Color.h"
#include "Floating/Look/FloatingShape.h"
#include "Floating/Look/Theme.h"

#include <QAbstractButton>

#include <functional>

class QPainter;
class FloatingHitRegion;

// The colour rules of the compact controls in the tools' headers (and of other compact
// controls that borrow them): while the background tint is on, a control is a disc of the
// tool's theme colour with white (or dark-ink) glyphs; at tint 0 it is a neutral surface with
// secondary glyphs that turn primary under the pointer.
namespace FloatingControlColors {
struct Backing {
    // At tint 0 the backing is the neutral surface tint at full legibility instead.
    bool usesSurfaceTint = false;
    QColor fill;
    QColor border; // drawn 0.8 wide, inside the outline
};
Backing backing(const Theme& theme, double tint, bool hovering);
// `FloatingControlForeground`: the glyph colour of a control.
QColor foreground(const Theme& theme, double tint, bool active, Color::Appearance appearance);
// `FloatingSecondaryForeground`: secondary icons and text in tool views.
QColor secondaryForeground(const Theme& theme, double tint, bool active, bool enabled,
                           Color::Appearance appearance);
} // namespace FloatingControlColors

// The same rules for a widget, from its panel's environment and the shared settings.
QColor floatingControlForeground(const QWidget* widget, bool active);
QColor floatingSecondaryForeground(const QWidget* widget, bool active);
// `FloatingControlBacking`: paints the fill and border behind a compact control in `shape`.
void paintFloatingControlBacking(QPainter& painter, const QRectF& rect, const FloatingShape& shape,
                                 bool hovering, const QWidget* widget);

// Metrics shared by the round controls.
namespace FloatingControlMetrics {
inline constexpr int faceSize = 30;
inline constexpr int glyphSize = 14; // about a 12-point semibold symbol
inline constexpr double hitCornerRadius = 15;
inline constexpr double backingBorderWidth = 0.8;
} // namespace FloatingControlMetrics

// `FloatingControlFace`: the glyph of a round control, centred in its 30-point face.
void paintFloatingControlFace(QPainter& painter, const QRectF& face, const QString& systemImage,
                              const QColor& color, qreal devicePixelRatio);

// The round glass face both header controls share: backing, glass, glyph, hit region (the
// circle), shadow, hover state and tooltip. Its only state is whether the pointer is over it.
class FloatingRoundControl : public QAbstractButton {
    Q_OBJECT
public:
    FloatingRoundControl(QString systemImage, const QString& help, QWidget* parent = nullptr);

    QString systemImage() const { return systemImage_; }
    bool isHovering() const { return hovering_; }
    FloatingHitRegion* hitRegion() const { return hitRegion_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void setHovering(bool hovering);

private:
    QString systemImage_;
    bool hovering_ = false;
    FloatingHitRegion* hitRegion_ = nullptr;
};

// `FloatingControl`: a round icon button with a tooltip, such as a tool's settings and close
// buttons ("Currency Settings", "Close Currency (Esc)").
class FloatingControl final : public FloatingRoundControl {
    Q_OBJECT
public:
    FloatingControl(const QString& systemImage, const QString& help, std::function<void()> action,
                    QWidget* parent = nullptr);
};
