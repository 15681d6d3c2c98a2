#include "Floating/Settings/AppearanceRules.h"

#include "Floating/Look/Color.h"

#include <cmath>

namespace AppearanceRules {

std::optional<QColor> swatchFill(const Theme& theme)
{
    if (!theme.shades)
        return std::nullopt;
    return Color::hex(theme.shades->base);
}

const QList<QColor>& rainbow()
{
    static const QList<QColor> colors{
        QColor(255, 59, 48), QColor(255, 149, 0),  QColor(255, 204, 0), QColor(52, 199, 89),
        QColor(0, 122, 255), QColor(175, 82, 222), QColor(255, 45, 85), QColor(255, 59, 48),
    };
    return colors;
}

QColor dotColor(const Theme& theme)
{
    return theme.darkText ? Color::hex(Color::darkInk) : QColor(Qt::white);
}

QList<Swatch> highlightSwatches(const QString& themeID)
{
    QList<Swatch> result;
    for (const Theme& theme : Theme::all())
        result.append({theme, theme.id == themeID, false});
    return result;
}

QString highlightCaption(const QString& themeID)
{
    return Theme::resolve(themeID).name;
}

Theme sameAsHighlightTheme(const Theme& highlight)
{
    return Theme{QStringLiteral("same"), QStringLiteral("Same as Highlight"), highlight.shades,
                 highlight.darkText};
}

QList<Swatch> backgroundSwatches(const GlobalBackgroundColor& background, const Theme& highlight)
{
    QList<Swatch> result{{sameAsHighlightTheme(highlight),
                          background.kind == GlobalBackgroundColor::Kind::sameAsAccent, true}};
    for (const Theme& theme : Theme::all()) {
        if (!theme.shades)
            continue;
        result.append({theme, background == GlobalBackgroundColor::palette(theme.id), false});
    }
    return result;
}

QString backgroundCaption(const GlobalBackgroundColor& background, const Theme& highlight)
{
    switch (background.kind) {
    case GlobalBackgroundColor::Kind::sameAsAccent:
        return QStringLiteral("Same as Highlight (%1)").arg(highlight.name);
    case GlobalBackgroundColor::Kind::custom:
        return QStringLiteral("Custom");
    case GlobalBackgroundColor::Kind::palette:
        break;
    }
    const Theme* theme = Theme::find(background.paletteID);
    return theme ? theme->name : background.paletteID;
}

bool customWellChosen(const GlobalBackgroundColor& background)
{
    return background.kind == GlobalBackgroundColor::Kind::custom;
}

int tintPercent(double tint)
{
    return static_cast<int>(std::lround(tint * 100));
}

QString tintText(double tint)
{
    return QStringLiteral("%1%").arg(tintPercent(tint));
}

QString tintAccessibilityValue(double tint)
{
    return QStringLiteral("%1 percent").arg(tintPercent(tint));
}

} // namespace AppearanceRules
