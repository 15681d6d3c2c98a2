#include "Floating/Look/Color.h"

namespace Color {
QColor hex(quint32 value)
{
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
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
