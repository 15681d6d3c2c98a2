#include "Floating/Look/FloatingTintMath.h"

#include <algorithm>
#include <cmath>

namespace FloatingTintMath {

Level effectiveLevel(Level chosen, bool increasedContrast)
{
    if (!increasedContrast)
        return chosen;
    return chosen == Level::subtle ? Level::balanced : Level::high;
}

LevelScales scales(Level level)
{
    switch (level) {
    case Level::subtle:
        return {0.6, 0.55};
    case Level::balanced:
        return {1.0, 1.0};
    case Level::high:
        return {1.7, 1.6};
    }
    return {1.0, 1.0};
}

double fillAlpha(bool dark, double fillScale, double legibility, bool reduceTransparency)
{
    const double s = fillScale * legibility;
    double a = dark ? std::min(0.1 * fillScale + 0.85 * s, 0.9) : std::min(s, 0.92);
    if (reduceTransparency && a <= 0.88)
        a = 0.88;
    return a;
}

Rim rim(bool dark, double rimStrength)
{
    if (dark)
        return {std::min(0.16 * rimStrength, 0.4), 0.04 * rimStrength};
    return {std::min(0.5 * rimStrength, 0.9), 0.08};
}

double blackBorderAlpha(bool dark, Level level)
{
    return !dark && level == Level::high ? 0.12 : 0.0;
}

double accentBorderAlpha(bool dark, double tint)
{
    return tint * (dark ? 0.56 : 0.4);
}

double luminance(double r, double g, double b)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double lightMixWeight(double tint)
{
    return tint <= 0.5 ? 0.3 * tint : 0.15 + 0.2 * (tint - 0.5);
}

double darkMixWeight(double tint)
{
    return tint <= 0.5 ? 0.4 * tint : 0.2 + 0.2 * (tint - 0.5);
}

namespace {

// A tint above 1 counts as 1; callers have already turned away 0, negatives and NaN.
double cappedTint(double tint)
{
    return tint >= 1 ? 1.0 : tint;
}

Rgb mixWithGrey(double grey, double weight, Rgb accent)
{
    const double g = (1 - weight) * grey;
    return {g + weight * accent.r, g + weight * accent.g, g + weight * accent.b};
}

// sRGB <-> OKLab, for a mix whose midpoints look like midpoints.
double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    const double v = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return std::clamp(v, 0.0, 1.0);
}

struct Lab {
    double l, a, b;
};

Lab toOklab(Rgb c)
{
    const double r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Rgb fromOklab(Lab c)
{
    const double l = std::pow(c.l + 0.3963377774 * c.a + 0.2158037573 * c.b, 3);
    const double m = std::pow(c.l - 0.1055613458 * c.a - 0.0638541728 * c.b, 3);
    const double s = std::pow(c.l - 0.0894841775 * c.a - 1.2914855480 * c.b, 3);
    return {fromLinear(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
            fromLinear(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
            fromLinear(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)};
}

} // namespace

DarkBase darkBase(double tint, Rgb accent)
{
    const double t = cappedTint(tint);
    const double weight = darkMixWeight(t);
    DarkBase result;
    double k = darkNeutralGrey - 0.06 * t;
    while (k > 0.04) {
        result.color = mixWithGrey(k, weight, accent);
        ++result.candidatesTested;
        if (luminance(result.color) <= darkNeutralLuminance) {
            result.passed = true;
            result.grey = k;
            return result;
        }
        k -= 0.01;
    }
    // Even a near-black grey leaves the mix too light (a near-white accent at a strong tint):
    // the candidate for the last grey is used as it is.
    result.color = mixWithGrey(k, weight, accent);
    result.grey = k;
    return result;
}

Rgb mixPerceptual(Rgb from, Rgb to, double fraction)
{
    if (fraction <= 0)
        return from;
    if (fraction >= 1)
        return to;
    const Lab a = toOklab(from), b = toOklab(to);
    return fromOklab(
        {a.l + (b.l - a.l) * fraction, a.a + (b.a - a.a) * fraction, a.b + (b.b - a.b) * fraction});
}

Rgb surfaceBase(bool dark, double tint, Rgb accent, Rgb lightNeutral)
{
    // `!(tint > 0)` also turns away NaN.
    if (!(tint > 0))
        return dark ? Rgb{darkNeutralGrey, darkNeutralGrey, darkNeutralGrey} : lightNeutral;
    const double t = cappedTint(tint);
    if (dark)
        return darkBase(t, accent).color;
    return mixPerceptual(lightNeutral, accent, lightMixWeight(t));
}

SurfaceTint surfaceTint(const Appearance& appearance, Level chosen, double legibility, double tint,
                        Rgb accent, Rgb lightNeutral)
{
    SurfaceTint result;
    result.level = effectiveLevel(chosen, appearance.increasedContrast);
    const LevelScales s = scales(result.level);
    result.base = surfaceBase(appearance.dark, tint, accent, lightNeutral);
    result.fillAlpha =
        fillAlpha(appearance.dark, s.fillScale, legibility, appearance.reduceTransparency);
    result.rim = rim(appearance.dark, s.rimStrength);
    result.blackBorderAlpha = blackBorderAlpha(appearance.dark, result.level);
    result.accentBorderAlpha = accentBorderAlpha(appearance.dark, tint);
    return result;
}

TitleTint titleTint(bool dark, double tint, Rgb accent, Rgb lightNeutral)
{
    TitleTint result;
    result.baseTint = std::min(1.35 * tint, 1.0);
    result.base = surfaceBase(dark, result.baseTint, accent, lightNeutral);
    result.fillAlpha = tint > 0 ? (dark ? 0.5 : 0.55) : 0.0;
    result.strokeAlpha = tint * (dark ? 0.5 : 0.36);
    return result;
}

} // namespace FloatingTintMath
