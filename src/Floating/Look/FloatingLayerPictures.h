#pragma once

#include "Floating/Look/FloatingShape.h"

#include <QCache>
#include <QColor>
#include <QImage>
#include <QSize>

#include <array>
#include <bit>
#include <functional>

class QPainter;
class QRectF;

// Where `rect` falls on a painter's device: its size in device pixels at the device's ratio,
// and whether it lies on whole pixels under a plain scale by that ratio, so that a picture of it
// drawn once copies pixel for pixel at every paint after (the layers here, the text pictures).
struct DevicePlacement {
    double ratio = 1;
    QSize pixels;
    bool aligned = false;
    static DevicePlacement of(const QPainter& painter, const QRectF& rect);
};

// The glass, tint and borders of a surface, and a round control's backing, come out the same
// for every widget of one size and look (the cards of a strip, the capsules of a row, the round
// controls of a panel): each layer is drawn once into a picture kept here, and copied where the
// painter is aligned with the device's pixels, at every paint after. Filling and stroking the
// antialiased outlines afresh took over a third of painting a strip of app cards. Only small
// layers are kept, up to `maxBytes` of pixels, the ones used last, and only while the panels are
// in use: once none has shown for a while they are let go (FloatingRest.h). Used by the surface
// and control painters (FloatingSurface.h, FloatingControl.h); main thread only.
class FloatingLayerPictures {
public:
    enum class Layer { glass, fill, borders, controlBacking };
    using Look = std::array<quint64, 5>; // the colours and alphas the layer is drawn in
    using Draw = std::function<void(QPainter&, const QRectF&)>;

    static FloatingLayerPictures& shared();
    // A colour's or an alpha's part of a look.
    static quint64 bits(double value) { return std::bit_cast<quint64>(value); }
    static quint64 bits(const QColor& color) { return quint64(color.rgba64()); }

    // Paints `draw` of `rect` through its kept picture where that copies pixel for pixel;
    // otherwise (a transformed, translucent or odd-sized paint, a large layer) draws afresh.
    void paint(QPainter& painter, const QRectF& rect, Layer layer, const FloatingShape& shape,
               const Look& look, const Draw& draw);
    // Lets go of every kept picture; the next paint of each layer draws it afresh.
    void clear() { pictures_.clear(); }
    qsizetype keptBytes() const { return pictures_.totalCost(); }

private:
    struct Key {
        Layer layer;
        FloatingShape::Kind kind;
        double cornerRadius;
        QSize pixels;
        double ratio;
        Look look;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, int(key.layer), int(key.kind), key.cornerRadius,
                              key.pixels.width(), key.pixels.height(), key.ratio,
                              qHashRange(key.look.begin(), key.look.end()));
        }
    };
    static constexpr qsizetype maxBytes = 2 * 1024 * 1024;
    static constexpr qsizetype maxLayerBytes = 256 * 1024;
    static constexpr int margin = 2; // pixels: the antialiased edge of a stroke reaches past

    QCache<Key, QImage> pictures_{maxBytes};
};
