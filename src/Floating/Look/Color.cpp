#include "Floating/Look/Color.h"

#include "Floating/Look/FloatingTintMath.h"

#include <algorithm>

namespace Color {
QColor hex(quint32 value)
{
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

double contrast(const QColor& a, const QColor& b)
{
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    const double la = FloatingTintMath::luminance(x.redF(), x.greenF(), x.blueF());
    const double lb = FloatingTintMath::luminance(y.redF(), y.greenF(), y.blueF());
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor inkOn(const QColor& fill)
{
    const QColor white(Qt::white);
    const QColor dark = hex(darkInk);
    return contrast(white, fill) >= contrast(dark, fill) ? white : dark;
}

Appearance appearance(bool dark, bool increasedContrast)
{
    if (increasedContrast)
        return dark ? Appearance::highContrastDark : Appearance::highContrastLight;
    return dark ? Appearance::dark : Appearance::light;
}

QColor Dynamic::resolve(Appearance appearance) const
{
    switch (appearance) {
    case Appearance::dark:
        return dark;
    case Appearance::highContrastLight:
        return highContrastLight.value_or(light);
    case Appearance::highContrastDark:
        return highContrastDark.value_or(dark);
    case Appearance::light:
        break;
    }
    return light;
}

Dynamic dynamic(quint32 light, quint32 dark, std::optional<quint32> highContrastLight,
                std::optional<quint32> highContrastDark)
{
    Dynamic result{hex(light), hex(dark), {}, {}};
    if (highContrastLight)
        result.highContrastLight = hex(*highContrastLight);
    if (highContrastDark)
        result.highContrastDark = hex(*highContrastDark);
    return result;
}
} // namespace Color
