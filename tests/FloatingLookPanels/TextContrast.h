#pragma once

// Text contrast as a user meets it: a window rendered with `grab()` over a picture of what may
// lie behind it (under a compositor a translucent panel shows that picture through its
// surfaces), and each text measured against the background right around it, as the WCAG
// contrast ratio.

#include "Floating/Look/FloatingTintMath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace TextContrast {

// Lets a panel lay out, polish and paint what it was just given before it is measured.
inline void settle()
{
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

inline double luminance(QRgb rgb)
{
    return FloatingTintMath::luminance(qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0);
}

inline double ratio(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text standing alone in `area` of a picture on a plain background: the
// most common colour there is the background, the pixel that stands out most from it the ink.
inline double inkContrast(const QImage& picture, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, ratio(it.key(), background));
    return best;
}

// What a busy desktop puts behind a panel: black and white blocks, mid greys and colour, and
// lines of text in black and in white across all of them.
inline QImage busyBackdrop(QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&picture);
    const QColor blocks[] = {Qt::black,
                             Qt::white,
                             QColor(0x80, 0x80, 0x80),
                             QColor(0xD0, 0x30, 0x20),
                             QColor(0x20, 0x40, 0xC0),
                             QColor(0xF0, 0xE0, 0x40)};
    const int cell = 23; // not a divisor of the rows' heights, so texts meet every block
    for (int y = 0; y < size.height(); y += cell)
        for (int x = 0; x < size.width(); x += cell)
            p.fillRect(x, y, cell, cell, blocks[(x / cell + 2 * (y / cell)) % 6]);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    for (int y = 10, line = 0; y < size.height(); y += 9, ++line) {
        p.setPen(line % 2 ? Qt::white : Qt::black);
        p.drawText(QPoint((line * 7) % 40 - 40, y),
                   QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789 ")
                       .repeated(1 + size.width() / 300));
    }
    return picture;
}

inline QImage over(const QImage& window, const QImage& backdrop)
{
    QImage result = backdrop.copy(QRect(QPoint(0, 0), window.size()));
    QPainter p(&result);
    p.drawImage(0, 0, window);
    return result.convertToFormat(QImage::Format_RGB32);
}

// The texts of a window that are shown: its labels and its buttons' own words.
inline QList<QWidget*> texts(QWidget* window)
{
    QList<QWidget*> found;
    for (auto* label : window->findChildren<QLabel*>()) {
        if (label->isVisibleTo(window) && !label->text().trimmed().isEmpty() &&
            label->pixmap().isNull() && label->width() > 2 && label->height() > 2)
            found << label;
    }
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(window) && !button->text().trimmed().isEmpty())
            found << button;
    }
    return found;
}

// Whether a code point draws as a colour emoji: the flags' regional indicators, the
// pictograph blocks that the colour emoji font answers, and any symbol asked to draw as an
// emoji by the variation selector after it. A colour emoji's pixels are its picture's, not a
// text colour, so no contrast of them says whether the words read. A symbol of the older
// blocks without the selector counts as text, which errs on the strict side.
inline bool isColourEmoji(char32_t c, char32_t next)
{
    constexpr char32_t emojiPresentation = 0xFE0F;
    const struct {
        char32_t first, last;
    } pictographs[] = {{0x1F1E6, 0x1F1FF}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF},
                       {0x1F7E0, 0x1F7FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}};
    for (const auto& block : pictographs) {
        if (c >= block.first && c <= block.last)
            return true;
    }
    return next == emojiPresentation;
}

// `words` without its colour emoji, and without what only joins or styles them (the zero
// width joiner, variation selectors, the keycap mark and the base it caps, tag characters).
inline QString withoutColourEmoji(const QString& words)
{
    const QList<uint> points = words.toUcs4();
    QList<uint> kept;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        const char32_t next = i + 1 < points.size() ? points[i + 1] : 0;
        const bool joins =
            c == 0x200D || c == 0xFE0E || c == 0xFE0F || (c >= 0xE0020 && c <= 0xE007F);
        if (c == 0x20E3) {
            if (!kept.isEmpty())
                kept.removeLast();
            continue;
        }
        if (joins || isColourEmoji(c, next))
            continue;
        kept << c;
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(kept.constData()), kept.size());
}

struct Reading {
    QString text;
    double contrast = 0;
    const QWidget* widget = nullptr;
};

// The words a text widget shows, and putting them back.
inline QString wordsOf(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    return static_cast<const QAbstractButton*>(w)->text();
}
inline void setWords(QWidget* w, const QString& words)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(words);
    else
        static_cast<QAbstractButton*>(w)->setText(words);
}

// Renders `window` with and without the words of its texts, both over `backdrop`, and gives
// every text the lowest contrast it has anywhere: the text is cut into columns 16 pixels
// wide, in each the ink is the pixel that stands out most from the same pixel without the
// words, and a column reads as well as that ink does. Only the words go, so every surface and
// button face under them stays, and the window is drawn again before its layout could move.
inline QList<Reading> readings(QWidget* window, const QImage& backdrop)
{
    const QList<QWidget*> shown = texts(window);
    QStringList words;
    for (QWidget* w : shown) {
        words << wordsOf(w);
        // The words are measured without their colour emoji (a flag beside a currency's name),
        // in the widget's own box: its layout cannot move before the grab.
        const QString measured = withoutColourEmoji(words.last());
        if (measured != words.last())
            setWords(w, measured);
    }
    const QImage with = over(window->grab().toImage(), backdrop);
    for (QWidget* w : shown)
        setWords(w, QString());
    const QImage without = over(window->grab().toImage(), backdrop);
    for (qsizetype i = 0; i < shown.size(); ++i)
        setWords(shown[i], words[i]);
    QCoreApplication::processEvents();

    QList<Reading> result;
    for (QWidget* w : shown) {
        // Only what shows of it: a text scrolled out of its view, or clipped by it, is not read.
        const QRect shownPart = w->visibleRegion().boundingRect();
        if (shownPart.isEmpty())
            continue;
        const QRect area =
            QRect(w->mapTo(window, shownPart.topLeft()), shownPart.size()).intersected(with.rect());
        // The columns lie over the words, not over the widget: a column laid from the widget's
        // edge can hold no more than the soft right edge of the last glyph, which reads far
        // fainter than the ink (a plainly readable "Using" measured 2:1 that way).
        int first = area.right() + 1;
        int last = area.left() - 1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        double worst = 0;
        bool measured = false;
        for (int start = first; start <= last; start += 16) {
            // The last column ends at the last ink, as wide as the others where the words are.
            const int left = std::max(first, std::min(start, last - 15));
            double ink = 1;
            int inked = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = left; x <= std::min(left + 15, last); ++x) {
                    const QRgb a = with.pixel(x, y);
                    const QRgb b = without.pixel(x, y);
                    if (a == b)
                        continue;
                    ++inked;
                    ink = std::max(ink, ratio(a, b));
                }
            }
            // A column with only a glyph's soft edge in it says nothing of the ink.
            if (inked < 6)
                continue;
            worst = measured ? std::min(worst, ink) : ink;
            measured = true;
        }
        if (!measured)
            continue;
        result << Reading{wordsOf(w), worst, w};
    }
    return result;
}

// Every text's lowest reading over any of `backdrops`. A busy picture alone flatters a text
// that is too thin to hold off what is behind it: a column whose words cross one dark block
// reads well although the same words vanish over a white window, so the plain extremes are
// measured as well.
inline QList<Reading> lowestReadings(QWidget* window, const QList<QImage>& backdrops)
{
    QList<Reading> lowest;
    for (const QImage& backdrop : backdrops) {
        for (const Reading& r : readings(window, backdrop)) {
            const auto known = std::find_if(lowest.begin(), lowest.end(), [&r](const Reading& l) {
                return l.widget == r.widget;
            });
            if (known == lowest.end())
                lowest << r;
            else
                known->contrast = std::min(known->contrast, r.contrast);
        }
    }
    return lowest;
}

// A backdrop of one colour.
inline QImage plainBackdrop(QSize size, const QColor& colour)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

// The readings below `minimum`, as "text (contrast)" lines.
inline QStringList below(const QList<Reading>& readings, double minimum)
{
    QStringList faults;
    for (const auto& r : readings) {
        if (r.contrast < minimum)
            faults << QStringLiteral("%1 (%2:1)").arg(r.text.left(40)).arg(r.contrast, 0, 'f', 2);
    }
    return faults;
}

} // namespace TextContrast
