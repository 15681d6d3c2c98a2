#include "WorldClock/ClockLabelFit.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>

namespace ClockLabelFit {

void fitTimeRow(QLabel& label, const QFont& base, const QString& time, const QString& rest,
                int width)
{
    // A pixel of slack: the label measures and draws in whole pixels.
    const double room = std::max(0, width - 1);
    const QString row = time + rest;
    const auto advance = [&label](const QFont& font, const QString& text) {
        return QFontMetricsF(font, &label).horizontalAdvance(text);
    };
    QFont font = base;
    const double full = base.pixelSize() > 0 ? base.pixelSize() : QFontInfo(base).pixelSize();
    const double smallest = 0.75 * full;
    const double dpi = std::max(1, label.logicalDpiY());
    const auto setPixels = [&font, dpi](double pixels) { font.setPointSizeF(pixels * 72.0 / dpi); };
    double wide = advance(font, row);
    if (wide > room && full > 0) {
        double pixels = std::max(smallest, full * room / wide);
        setPixels(pixels);
        // Hinting can leave the row a hair wider than the proportion promised.
        while ((wide = advance(font, row)) > room && pixels > smallest) {
            pixels = std::max(smallest, pixels * 0.97);
            setPixels(pixels);
        }
    }
    QString text = row;
    if (wide > room && !rest.isEmpty()) {
        const double left = room - advance(font, time);
        text = time +
               QFontMetricsF(font, &label).elidedText(rest, Qt::ElideRight, std::max(0.0, left));
        if (text.size() == time.size() + 1) // only the ellipsis is left of the day
            text = time;
    }
    label.setFont(font);
    label.setText(text);
}

} // namespace ClockLabelFit
