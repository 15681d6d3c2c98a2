#pragma once

#include <QCache>
#include <QFont>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <QString>

class QPainter;
class QRect;
class QRectF;

// A line of a label or a key drawn once into a picture kept here, and copied at every paint
// after while the painter is aligned with the device's pixels: shaping the text (and colour
// emoji, a currency's flags) afresh took a third of a panel's first frame at a later opening.
// The text is drawn clipped to its rectangle, as the painter draws it; a paint the picture
// could not match pixel for pixel (a transformed painter, another composition mode, text
// allowed past its rectangle) draws the text afresh. Only small pictures are kept, up to
// `maxBytes` in all, the ones used last, and only while the panels are in use: once none has
// shown for a while they are let go (FloatingRest.h). Main thread only.
class FloatingTextPictures {
public:
    static FloatingTextPictures& shared();

    // Draws `text` in `rect` with `flags` (QPainter::drawText's) in the painter's font and pen.
    void drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text);
    void clear() { pictures_.clear(); }
    qsizetype keptBytes() const { return pictures_.totalCost(); }

private:
    struct Key {
        QString text;
        QString font;
        QSize pixels;
        double ratio;
        QRgb colour;
        int flags;
        int direction;
        bool antialiased;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.font, key.pixels.width(), key.pixels.height(),
                              key.ratio, key.colour, key.flags, key.direction, key.antialiased);
        }
    };
    static constexpr qsizetype maxBytes = 4 * 1024 * 1024;
    static constexpr qsizetype maxPictureBytes = 256 * 1024;

    QCache<Key, QImage> pictures_{maxBytes};
};
