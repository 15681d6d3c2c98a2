#include "Shelf/ShelfGlyphExtractor.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace ShelfGlyphExtractor {

std::optional<std::pair<QImage, bool>> extract(const QImage& capture)
{
    const int w = capture.width();
    const int h = capture.height();
    if (w < 3 || h < 3)
        return std::nullopt;
    const QImage image = capture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const auto pixel = [&](int x, int y) {
        return reinterpret_cast<const uchar*>(image.constScanLine(y)) + 4 * x;
    };
    QList<double> reds, greens, blues;
    const auto sample = [&](int x, int y) {
        const uchar* p = pixel(x, y);
        reds.append(p[0] / 255.0);
        greens.append(p[1] / 255.0);
        blues.append(p[2] / 255.0);
    };
    for (int x = 0; x < w; ++x) {
        sample(x, 0);
        sample(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        sample(0, y);
        sample(w - 1, y);
    }
    const auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double bR = median(reds), bG = median(greens), bB = median(blues);

    QList<double> alpha(qsizetype(w) * h);
    int minX = w, minY = h, maxX = -1, maxY = -1;
    double alphaSum = 0, colourful = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uchar* p = pixel(x, y);
            const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
            const double d = std::max({std::fabs(r - bR), std::fabs(g - bG), std::fabs(b - bB)});
            const double a = std::clamp((d - 0.06) * 2, 0.0, 1.0);
            alpha[qsizetype(y) * w + x] = a;
            if (a > 0.08) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
                alphaSum += a;
                colourful += (std::max({r, g, b}) - std::min({r, g, b})) * a;
            }
        }
    }
    if (maxX < 0 || alphaSum <= 4)
        return std::nullopt;
    minX = std::max(0, minX - 1);
    minY = std::max(0, minY - 1);
    maxX = std::min(w - 1, maxX + 1);
    maxY = std::min(h - 1, maxY + 1);
    const bool isTemplate = colourful / alphaSum < 0.14;

    QImage out(maxX - minX + 1, maxY - minY + 1, QImage::Format_RGBA8888_Premultiplied);
    for (int y = minY; y <= maxY; ++y) {
        auto* line = reinterpret_cast<uchar*>(out.scanLine(y - minY));
        for (int x = minX; x <= maxX; ++x) {
            const double a = alpha[qsizetype(y) * w + x];
            uchar* q = line + 4 * (x - minX);
            const uchar* p = pixel(x, y);
            for (int c = 0; c < 3; ++c)
                q[c] = isTemplate ? 0 : uchar(a * (p[c] / 255.0) * 255.0);
            q[3] = uchar(a * 255.0);
        }
    }
    return std::make_pair(out, isTemplate);
}

} // namespace ShelfGlyphExtractor
