#include "Floating/Look/StoredColor.h"

#include <cmath>

namespace StoredColor {

namespace {
int component(float value)
{
    if (std::isnan(value) || value < 0)
        value = 0;
    if (value > 1)
        value = 1;
    return static_cast<int>(std::lround(value * 255.0));
}
} // namespace

QString hex(const QColor& color)
{
    float r = 0.5f, g = 0.5f, b = 0.5f;
    if (color.isValid()) {
        // Extended-range sRGB keeps out-of-gamut components so they clamp here, not earlier.
        const QColor srgb = color.toExtendedRgb();
        r = srgb.redF();
        g = srgb.greenF();
        b = srgb.blueF();
    }
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    for (int v : {component(r), component(g), component(b)}) {
        text += QLatin1Char(digits[v >> 4]);
        text += QLatin1Char(digits[v & 0xF]);
    }
    return text;
}

std::optional<QColor> color(const std::optional<QString>& text)
{
    if (!text || text->size() != 6)
        return std::nullopt;
    QString digits = *text;
    bool negative = false;
    if (digits.startsWith(u'+')) {
        digits.remove(0, 1);
    } else if (digits.startsWith(u'-')) {
        negative = true;
        digits.remove(0, 1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (QChar c : digits) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return std::nullopt;
    }
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || (negative && value != 0))
        return std::nullopt;
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

} // namespace StoredColor
