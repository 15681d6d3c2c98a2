#pragma once

#include "Floating/Look/FloatingShape.h"

#include <QImage>
#include <QSizeF>

#include <memory>

class QWidget;

// The soft shadows that floating surfaces and controls cast on what lies under them, and the
// shared pictures they are painted from.

// Gives `widget` the soft shadow of a surface or a control: a blurred copy of what it paints.
void applyFloatingShadow(QWidget* widget, double blur, double offsetY);
// The same shadow cast by `shape` filling the widget rather than by what the widget paints:
// blurred once per size and reused, so a widget that repaints often (a running dial) does not
// pay for a fresh blur on every frame.
void applyFloatingShadow(QWidget* widget, const FloatingShape& shape, double blur, double offsetY);

// The shadow pictures of the shadows above, shared by every surface and control: the cards of
// a gallery, the capsules of a row and the round controls of a panel mostly come in a few
// sizes, so each picture is blurred once, not once for every widget that casts it. The cache
// keeps the pictures used last up to `maxBytes` of pixels. Main thread only.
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
    // How many pictures have been drawn rather than found.
    int drawn() const { return drawn_; }

private:
    struct Store;
    std::unique_ptr<Store> store_;
    int drawn_ = 0;
};
