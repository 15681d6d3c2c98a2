#pragma once

// The colour arithmetic of the floating surfaces, free of Qt so that the numbers can be
// checked on their own and reused by the self-check runner's colour suites: how opaque a
// surface is, how bright its rims are, how strongly the user's background colour tints it and
// how far the grey under a bright accent is lowered in the dark appearance. The widget helpers
// (FloatingSurface.h) turn these numbers into paint.

namespace FloatingTintMath {

// Gamma-encoded sRGB, each component 0...1.
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The surface contrast the user chose (the cases of FloatingSurfaceContrast, in order).
enum class Level { subtle, balanced, high };

struct LevelScales {
    double rimStrength = 1;
    double fillScale = 1;
};

// The appearance a surface is drawn in: the colour scheme and the two accessibility settings.
struct Appearance {
    bool dark = false;
    bool increasedContrast = false;
    bool reduceTransparency = false;
};

// The user's level, raised one step while the system asks for increased contrast.
Level effectiveLevel(Level chosen, bool increasedContrast);
LevelScales scales(Level level);

// How opaque a surface fill is: `legibility` is the caller's wish (0.18 to 0.85 in the tool
// views, 1 for the control backing). Reduce Transparency never lets it drop below 0.88.
double fillAlpha(bool dark, double fillScale, double legibility, bool reduceTransparency);

// The white rim gradient over the top edge and the bottom edge.
struct Rim {
    double top = 0;
    double bottom = 0;
};
Rim rim(bool dark, double rimStrength);

// The black hairline that only the light appearance at the high level shows.
double blackBorderAlpha(bool dark, Level level);
// The accent-coloured outline; `tint` is the background tint strength (0...1).
double accentBorderAlpha(bool dark, double tint);

// WCAG relative luminance of gamma-encoded sRGB components.
double luminance(double r, double g, double b);
inline double luminance(Rgb c)
{
    return luminance(c.r, c.g, c.b);
}

// The relative luminance of sRGB grey 0.3, the untinted dark surface: no tinted dark surface
// may be lighter unless even a near-black grey cannot get it there.
inline constexpr double darkNeutralLuminance = 0.07323895587840543;
inline constexpr double darkNeutralGrey = 0.3;

// The fraction of the accent mixed into the light neutral, and the accent weight of the dark
// search, for a tint strength; both rise linearly to the default 0.5 and more slowly above.
double lightMixWeight(double tint);
double darkMixWeight(double tint);

// The result of the dark-base search, with its bookkeeping for the colour suites.
struct DarkBase {
    Rgb color;
    double grey = 0; // the grey the accent was mixed with
    int candidatesTested = 0;
    bool passed = false; // false: no candidate was dark enough, the last one is used
};
// Mixes `accent` (resolved for the dark appearance) into a grey that starts at 0.3 - 0.06 t
// and goes down in steps of 0.01 until the mix is no lighter than the neutral dark surface.
DarkBase darkBase(double tint, Rgb accent);

// Mixes `from` towards `to` by `fraction` in a perceptual space (OKLab): 0 gives `from`,
// 1 gives `to`.
Rgb mixPerceptual(Rgb from, Rgb to, double fraction);

// The opaque base colour of a surface. `lightNeutral` is the desktop's window background
// colour, the base of an untinted light surface. A tint that is not above 0, or not a number,
// gives the neutral colour of the appearance.
Rgb surfaceBase(bool dark, double tint, Rgb accent, Rgb lightNeutral);

// Everything a tinted surface paints, in paint order.
struct SurfaceTint {
    Level level = Level::balanced; // after the increased-contrast step
    Rgb base;
    double fillAlpha = 0;
    Rim rim;                      // white, 0.8 wide
    double blackBorderAlpha = 0;  // 0.5 wide
    double accentBorderAlpha = 0; // the accent, 0.6 wide
};
inline constexpr double rimWidth = 0.8;
inline constexpr double blackBorderWidth = 0.5;
inline constexpr double accentBorderWidth = 0.6;

SurfaceTint surfaceTint(const Appearance& appearance, Level chosen, double legibility, double tint,
                        Rgb accent, Rgb lightNeutral);

// The lighter wash of title capsules: no rim, no contrast level, nothing visible at tint 0.
struct TitleTint {
    double baseTint = 0; // the tint the base colour is computed with: min(1.35 t, 1)
    Rgb base;
    double fillAlpha = 0;
    double strokeAlpha = 0; // the accent, 0.6 wide
};
TitleTint titleTint(bool dark, double tint, Rgb accent, Rgb lightNeutral);

} // namespace FloatingTintMath
