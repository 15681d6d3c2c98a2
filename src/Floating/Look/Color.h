#pragma once

#include <QColor>

#include <optional>

// Design colours are written as 0xRRGGBB values.
namespace Color {
// The opaque sRGB colour of a 0xRRGGBB value (bits above 23 are ignored).
QColor hex(quint32 value);

// The ink of content drawn on a theme's base colour when white would not read on it.
inline constexpr quint32 darkInk = 0x16161C;

// The WCAG contrast ratio of two colours, their alpha ignored (1 to 21).
double contrast(const QColor& a, const QColor& b);
// White or the dark ink, whichever reads better on `fill`: a theme's own choice holds for its
// accent alone, and a mid accent (the timer's pink) carries white at little more than 3:1.
QColor inkOn(const QColor& fill);

// The four appearances a colour may be given for.
enum class Appearance { light, dark, highContrastLight, highContrastDark };
Appearance appearance(bool dark, bool increasedContrast);

// A colour that depends on the appearance it is drawn in. A high-contrast variant that is
// not given falls back to the ordinary one of the same brightness.
struct Dynamic {
    QColor light;
    QColor dark;
    std::optional<QColor> highContrastLight;
    std::optional<QColor> highContrastDark;

    QColor resolve(Appearance appearance) const;
    // One colour in every appearance.
    static Dynamic constant(const QColor& color) { return {color, color, {}, {}}; }
    friend bool operator==(const Dynamic&, const Dynamic&) = default;
};

// From 0xRRGGBB values.
Dynamic dynamic(quint32 light, quint32 dark, std::optional<quint32> highContrastLight = {},
                std::optional<quint32> highContrastDark = {});
} // namespace Color
