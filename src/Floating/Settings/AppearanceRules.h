#pragma once

#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolChoices.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The rules of the Appearance pane that need no window: which swatches it shows and which one
// is chosen, the captions under them and the tint slider's text. The pane only shows the
// answers.
namespace AppearanceRules {

// One round swatch of the pane.
struct Swatch {
    Theme theme;
    bool selected = false;
    // Marks the swatch that stands for the highlight colour itself.
    bool ring = false;
    friend bool operator==(const Swatch&, const Swatch&) = default;
};

// The circle's fill: the theme's base colour, or none for a theme without shades, which is
// painted with the rainbow gradient instead.
std::optional<QColor> swatchFill(const Theme& theme);
// The colours of that gradient, in order around the centre from angle 0, back to red.
const QList<QColor>& rainbow();
// The selection dot: dark ink on a theme with dark text, white on every other.
QColor dotColor(const Theme& theme);

// One swatch per theme, in table order; the chosen one is the theme whose id is exactly
// `themeID`, so an id that names no theme leaves all unchosen.
QList<Swatch> highlightSwatches(const QString& themeID);
// The name of the theme in force: System for an id that names none.
QString highlightCaption(const QString& themeID);

// The swatch that follows the highlight colour, in its colours, as the background row's first.
Theme sameAsHighlightTheme(const Theme& highlight);
// The same-as-highlight swatch, then one per theme with shades of its own.
QList<Swatch> backgroundSwatches(const GlobalBackgroundColor& background, const Theme& highlight);
// The name of the background choice.
QString backgroundCaption(const GlobalBackgroundColor& background, const Theme& highlight);
// The custom colour well carries the chosen mark.
bool customWellChosen(const GlobalBackgroundColor& background);

// The tint as a whole percentage, rounded half away from zero.
int tintPercent(double tint);
// "13%" for 0.125.
QString tintText(double tint);
// "13 percent", what a screen reader says of the slider.
QString tintAccessibilityValue(double tint);

} // namespace AppearanceRules
