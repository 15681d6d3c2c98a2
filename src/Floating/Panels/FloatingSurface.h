#pragma once

#include "Floating/Look/FloatingShape.h"
#include "Floating/Look/FloatingTintMath.h"
#include "Floating/Panels/FloatingEnvironment.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
class QScrollArea;
class FloatingHitRegion;

// Colours and metrics shared by every floating surface and control.
namespace FloatingStyle {
// Black at 22 %.
QColor shadow();
inline constexpr double surfaceShadowBlur = 14;
inline constexpr double surfaceShadowOffsetY = 6;
inline constexpr double controlShadowBlur = 8;
inline constexpr double controlShadowOffsetY = 3;
// The frosted layer behind a surface's tint. Where the compositor blurs what lies behind our
// windows, a neutral veil over the blur keeps text legible over a busy background: it covers
// `glassCover` of what is behind. Where nothing blurs (no compositor, or one that does not
// blur) the veil is opaque: at 0.85 another window's black words on white still read through
// at 1.4:1, lying on top of the panel's own.
inline constexpr double glassCover = 0.85;
// What the veil covers just now: `glassCover` while the compositor blurs, else all.
double currentGlassCover();
QColor glass(bool dark);
// Repaints `window` whenever the compositor begins or ceases to blur.
void followBackdrop(QWidget* window);
// The opacity of secondary text in the standard contrast, light or dark.
inline constexpr double secondaryLabelAlpha(bool dark)
{
    return dark ? 0.7 : 0.62;
}
// Label colours for content on a neutral surface.
Color::Dynamic primaryLabel();
Color::Dynamic secondaryLabel();
} // namespace FloatingStyle

// What a tinted surface paints for one widget, resolved from the panel's environment, the
// desktop's appearance and the user's floating-tool settings (contrast, tint strength,
// background colour).
struct FloatingTintValues {
    FloatingTintMath::SurfaceTint tint;
    QColor accent;
    bool dark = false;

    static FloatingTintValues resolve(const QWidget* widget, double legibility);
};

// The opaque base colour of a surface: the desktop's light window colour or grey 0.3, mixed
// with `accent` by the tint strength (the colour suites measure surfaces with it).
QColor floatingSurfaceBase(bool dark, double tint, const QColor& accent);
FloatingTintMath::Rgb floatingRgb(const QColor& color);

// Painting of the tint in `rect`: the fill goes behind the content, the three borders over it.
void paintFloatingTintFill(QPainter& painter, const QRectF& rect, const FloatingShape& shape,
                           const FloatingTintValues& values);
void paintFloatingTintBorders(QPainter& painter, const QRectF& rect, const FloatingShape& shape,
                              const FloatingTintValues& values);

// A child widget that paints over its parent's children and takes no mouse events: where a
// decoration draws the layers that belong above the content.
class FloatingOverlay final : public QWidget {
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;
    FloatingOverlay(QWidget* parent, Painter painter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Painter painter_;
};

// The tinted fill and rim of a surface in a shape (`floatingTint`). It repaints when the
// settings, the theme, the desktop's appearance or the panel's environment change.
class FloatingTint final : public FloatingDecoration {
    Q_OBJECT
public:
    FloatingTint(QWidget* widget, FloatingShape shape, double legibility);

    FloatingShape shape() const { return shape_; }
    double legibility() const { return legibility_; }
    void setLegibility(double legibility);
    FloatingTintValues values() const { return FloatingTintValues::resolve(widget(), legibility_); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void environmentChanged() override;

private:
    void refresh();
    FloatingShape shape_;
    double legibility_;
    QPointer<FloatingOverlay> overlay_;
};

// The lighter wash of title capsules (`floatingTitleTint`): nothing visible at tint 0.
class FloatingTitleTint final : public FloatingDecoration {
    Q_OBJECT
public:
    FloatingTitleTint(QWidget* widget, FloatingShape shape);

    struct Values {
        FloatingTintMath::TitleTint tint;
        QColor base;
        QColor accent;
    };
    Values values() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FloatingShape shape_;
};

// The frosted layer alone, in a shape, for a piece that floats on the clear panel without a
// surface of its own (a title capsule). It paints behind what the widget and the decorations
// installed before it paint.
class FloatingGlass final : public FloatingDecoration {
    Q_OBJECT
public:
    FloatingGlass(QWidget* widget, FloatingShape shape);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FloatingShape shape_;
};

// One floating surface (`floatingSurface`): a continuous rounded rectangle with the frosted
// glass, the tint and rim, a registered hit region and a soft shadow. It adds no padding and
// no size of its own: the widget keeps its layout.
class FloatingSurface final : public FloatingDecoration {
    Q_OBJECT
public:
    FloatingSurface(QWidget* widget, double cornerRadius, double legibility);

    double cornerRadius() const { return cornerRadius_; }
    FloatingTint* tint() const { return tint_; }
    FloatingHitRegion* hitRegion() const { return hitRegion_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double cornerRadius_;
    FloatingHitRegion* hitRegion_ = nullptr;
    FloatingTint* tint_ = nullptr;
};

// Paints the glass of a surface or control in `shape`, behind everything else.
void paintFloatingGlass(QPainter& painter, const QRectF& rect, const FloatingShape& shape,
                        bool dark);
// Gives `widget` the soft shadow of a surface or a control.
void applyFloatingShadow(QWidget* widget, double blur, double offsetY);

// Qt's raster painter hands every fill taller than about a hundred lines to the global thread
// pool and waits for it. For surfaces this small the hand-offs cost more than they save (a
// search keystroke in the floating clipboard went from 38 to 14 ms) and wake every pool thread
// on each paint, so the app keeps that pool to one thread. Work that can block (a password
// check, a storage probe) therefore runs on a pool of its own, never on the global one. Call
// once, after the application object exists.
void limitPaintingThreads();
// The same shadow cast by `shape` filling the widget rather than by what the widget paints:
// blurred once per size and reused, so a widget that repaints often (a running dial) does not
// pay for a fresh blur on every frame.
void applyFloatingShadow(QWidget* widget, const FloatingShape& shape, double blur, double offsetY);

// The shadow pictures of the shadows above, shared by every surface and control: the cards of
// a gallery, the capsules of a row and the round controls of a panel mostly come in a few
// sizes, so each picture is blurred once, not once for every widget that casts it. The cache
// keeps the pictures used last up to `maxBytes` of pixels, and is the only one to keep them: a
// widget asks for its picture at each paint, so `clear()` at rest (FloatingRest) frees them all.
// Main thread only.
class FloatingShadowPictures {
public:
    static constexpr qsizetype defaultMaxBytes = 24 * 1024 * 1024;

    explicit FloatingShadowPictures(qsizetype maxBytes = defaultMaxBytes);
    ~FloatingShadowPictures();
    FloatingShadowPictures(const FloatingShadowPictures&) = delete;
    FloatingShadowPictures& operator=(const FloatingShadowPictures&) = delete;

    static FloatingShadowPictures& shared();
    // The shadow `shape` casts when it fills `size`, with `blur` of room on every side, at
    // `ratio` device pixels a point: drawn afresh.
    static QImage draw(const FloatingShape& shape, QSizeF size, double blur, double ratio);
    // The same, every pixel blurred on its own: what `draw`, which blurs only the corners of a
    // shape with straight edges and repeats the rows and columns between them, must equal.
    static QImage drawWhole(const FloatingShape& shape, QSizeF size, double blur, double ratio);

    // The same picture, drawn only when none of these parameters has been asked for lately.
    QImage picture(const FloatingShape& shape, QSizeF size, double blur, double ratio);
    qsizetype count() const;
    qsizetype bytes() const;
    qsizetype maxBytes() const;
    // Drops every kept picture (the count of drawn ones stays), so a test that counts draws
    // does not depend on what was painted before it.
    void clear();
    // How many pictures have been drawn rather than found.
    int drawn() const { return drawn_; }

private:
    struct Store;
    std::unique_ptr<Store> store_;
    int drawn_ = 0;
};

// The view helpers. Each decorates the widget and returns its decoration.
FloatingSurface* floatingSurface(QWidget* widget, double cornerRadius, double legibility);
FloatingTint* floatingTint(QWidget* widget, FloatingShape shape, double legibility);
FloatingTitleTint* floatingTitleTint(QWidget* widget, FloatingShape shape);
// A title capsule straight on the clear panel: the title tint over the frosted layer in the
// same shape. The tint alone is a wash (nothing at all at tint 0), and under a compositor the
// window behind read through the title; the frosted layer holds it off as it does under every
// surface. A capsule that lies on a surface already (the tape's header) takes the tint alone.
FloatingTitleTint* floatingTitleCapsule(QWidget* widget, FloatingShape shape);

// Puts `content` in `area` so that the panel's surface shows through it. `QScrollArea::setWidget`
// turns the content's background filling on, which a compositor shows as a pale slab behind
// the cards; without one the window's shape hides it.
void setClearScrollContent(QScrollArea* area, QWidget* content);
