#include "Floating/Look/FloatingSurfaceStyles.h"
#include "Floating/Look/FloatingTintMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace FloatingTintMath;

namespace {

Rgb hex(unsigned value)
{
    return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

const Rgb yellow = hex(0xF5B800);
const Rgb blue = hex(0x0A84FF);
const Rgb white = hex(0xFFFFFF);
const Rgb windowBackground = hex(0xECECEC);

void expectRgbNear(Rgb actual, Rgb expected, double tolerance)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

const char* name(Level level)
{
    switch (level) {
    case Level::subtle:
        return "subtle";
    case Level::balanced:
        return "balanced";
    case Level::high:
        return "high";
    }
    return "?";
}

} // namespace

TEST(FloatingTintMath, FillAlphaAtEachLevelWithAndWithoutReducedTransparency)
{
    const struct Case {
        Level level;
        double legibility;
        double light;
        double dark;
    } cases[] = {
        {Level::subtle, 0.55, 0.3025, 0.312125},
        {Level::balanced, 0.55, 0.55, 0.5675},
        {Level::high, 0.55, 0.88, 0.9},
        {Level::subtle, 0.2, 0.11, 0.1485},
        {Level::balanced, 0.2, 0.2, 0.27},
        {Level::high, 0.2, 0.32, 0.432},
        // The control backing passes 1: the caps hold.
        {Level::high, 1.0, 0.92, 0.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << name(c.level) << " at " << c.legibility);
        const double scale = scales(c.level).fillScale;
        EXPECT_NEAR(fillAlpha(false, scale, c.legibility, false), c.light, 1e-12);
        EXPECT_NEAR(fillAlpha(true, scale, c.legibility, false), c.dark, 1e-12);
        // Reduce Transparency: never more transparent than 0.88, never less opaque than before.
        EXPECT_NEAR(fillAlpha(false, scale, c.legibility, true), std::max(c.light, 0.88), 1e-12);
        EXPECT_NEAR(fillAlpha(true, scale, c.legibility, true), std::max(c.dark, 0.88), 1e-12);
    }
}

TEST(FloatingTintMath, RimOpacitiesAndBordersPerLevel)
{
    const struct Case {
        Level level;
        Rim light;
        Rim dark;
        double lightBlack;
    } cases[] = {
        {Level::subtle, {0.3, 0.08}, {0.096, 0.024}, 0},
        {Level::balanced, {0.5, 0.08}, {0.16, 0.04}, 0},
        {Level::high, {0.85, 0.08}, {0.272, 0.068}, 0.12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c.level));
        const double strength = scales(c.level).rimStrength;
        EXPECT_NEAR(rim(false, strength).top, c.light.top, 1e-12);
        EXPECT_NEAR(rim(false, strength).bottom, c.light.bottom, 1e-12);
        EXPECT_NEAR(rim(true, strength).top, c.dark.top, 1e-12);
        EXPECT_NEAR(rim(true, strength).bottom, c.dark.bottom, 1e-12);
        EXPECT_DOUBLE_EQ(blackBorderAlpha(false, c.level), c.lightBlack);
        EXPECT_DOUBLE_EQ(blackBorderAlpha(true, c.level), 0.0); // never in the dark
    }
}

TEST(FloatingTintMath, IncreasedContrastRaisesTheLevelOneStep)
{
    const struct Case {
        Level chosen;
        Level standard;
        Level increased;
    } cases[] = {
        {Level::subtle, Level::subtle, Level::balanced},
        {Level::balanced, Level::balanced, Level::high},
        {Level::high, Level::high, Level::high},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(name(c.chosen));
        EXPECT_EQ(effectiveLevel(c.chosen, false), c.standard);
        EXPECT_EQ(effectiveLevel(c.chosen, true), c.increased);
    }

    // The whole surface follows the raised level: a subtle choice draws as balanced, a
    // balanced one as high, with the black hairline only in the light appearance.
    const auto lightSubtle =
        surfaceTint({false, true, false}, Level::subtle, 0.55, 0.5, blue, windowBackground);
    EXPECT_EQ(lightSubtle.level, Level::balanced);
    EXPECT_NEAR(lightSubtle.fillAlpha, 0.55, 1e-12);
    EXPECT_NEAR(lightSubtle.rim.top, 0.5, 1e-12);
    EXPECT_EQ(lightSubtle.blackBorderAlpha, 0);

    const auto lightBalanced =
        surfaceTint({false, true, false}, Level::balanced, 0.55, 0.5, blue, windowBackground);
    EXPECT_EQ(lightBalanced.level, Level::high);
    EXPECT_NEAR(lightBalanced.fillAlpha, 0.88, 1e-12);
    EXPECT_NEAR(lightBalanced.rim.top, 0.85, 1e-12);
    EXPECT_DOUBLE_EQ(lightBalanced.blackBorderAlpha, 0.12);

    const auto darkBalanced =
        surfaceTint({true, true, true}, Level::balanced, 0.55, 0.5, blue, windowBackground);
    EXPECT_EQ(darkBalanced.level, Level::high);
    EXPECT_NEAR(darkBalanced.fillAlpha, 0.9, 1e-12);
    EXPECT_NEAR(darkBalanced.rim.top, 0.272, 1e-12);
    EXPECT_EQ(darkBalanced.blackBorderAlpha, 0);
}

TEST(FloatingTintMath, TintWeightsAndAccentBorder)
{
    const struct Case {
        double tint;
        double lightWeight;
        double darkWeight;
        double startGrey;
        double lightBorder;
        double darkBorder;
    } cases[] = {
        {0.0, 0.0, 0.0, 0.3, 0.0, 0.0},    {0.25, 0.075, 0.1, 0.285, 0.1, 0.14},
        {0.5, 0.15, 0.2, 0.27, 0.2, 0.28}, {0.75, 0.2, 0.25, 0.255, 0.3, 0.42},
        {1.0, 0.25, 0.3, 0.24, 0.4, 0.56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tint);
        EXPECT_NEAR(lightMixWeight(c.tint), c.lightWeight, 1e-12);
        EXPECT_NEAR(darkMixWeight(c.tint), c.darkWeight, 1e-12);
        EXPECT_NEAR(accentBorderAlpha(false, c.tint), c.lightBorder, 1e-12);
        EXPECT_NEAR(accentBorderAlpha(true, c.tint), c.darkBorder, 1e-12);
        if (c.tint > 0) {
            // A pure black accent passes at once, so the search keeps its starting grey.
            const auto black = darkBase(c.tint, {0, 0, 0});
            EXPECT_EQ(black.candidatesTested, 1);
            EXPECT_NEAR(black.grey, c.startGrey, 1e-12);
        }
    }
}

TEST(FloatingTintMath, DarkBaseLowersTheGreyUnderBrightAccents)
{
    const struct Case {
        const char* label;
        double tint;
        Rgb accent;
        Rgb base;
        double grey;
        int tested;
        bool passed;
    } cases[] = {
        // From 0.24 down to about 0.10 in steps of 0.01.
        {"yellow at 1", 1.0, yellow, {0.358235, 0.286471, 0.070000}, 0.10, 15, true},
        {"blue at 0.5", 0.5, blue, {0.207843, 0.303529, 0.400000}, 0.25, 3, true},
        // Nothing passes: the grey ends just under 0.04 and the last mix stays lighter.
        {"white at 1", 1.0, white, {0.328, 0.328, 0.328}, 0.04, 20, false},
        // Above 1 counts as 1.
        {"yellow at 3", 3.0, yellow, {0.358235, 0.286471, 0.070000}, 0.10, 15, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = darkBase(c.tint, c.accent);
        expectRgbNear(result.color, c.base, 5e-6);
        EXPECT_NEAR(result.grey, c.grey, 1e-9);
        EXPECT_EQ(result.candidatesTested, c.tested);
        EXPECT_EQ(result.passed, c.passed);
        if (c.passed)
            EXPECT_LE(luminance(result.color), darkNeutralLuminance);
        else
            EXPECT_GT(luminance(result.color), darkNeutralLuminance);
        expectRgbNear(surfaceBase(true, c.tint, c.accent, windowBackground), result.color, 0);
    }
}

TEST(FloatingTintMath, DarkSearchNeverTestsMoreThanTwentySixCandidates)
{
    for (int step = 1; step <= 1000; ++step) {
        const double tint = step / 1000.0;
        SCOPED_TRACE(tint);
        EXPECT_LE(darkBase(tint, white).candidatesTested, 26);
        EXPECT_GT(darkBase(tint, white).grey, 0.03);
    }
}

TEST(FloatingTintMath, NeutralThresholdIsTheLuminanceOfGreyPointThree)
{
    EXPECT_DOUBLE_EQ(luminance(0.3, 0.3, 0.3), darkNeutralLuminance);
    EXPECT_DOUBLE_EQ(luminance(0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(luminance(1, 1, 1), 1);
    // Below the knee the curve is linear.
    EXPECT_DOUBLE_EQ(luminance(0.04, 0, 0), 0.2126 * 0.04 / 12.92);
}

TEST(FloatingTintMath, UntintedSurfacesUseTheNeutralOfTheirAppearance)
{
    const Rgb grey{0.3, 0.3, 0.3};
    for (double tint : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(tint);
        EXPECT_EQ(surfaceBase(false, tint, yellow, windowBackground), windowBackground);
        EXPECT_EQ(surfaceBase(true, tint, yellow, grey), grey);
    }
    const auto untinted =
        surfaceTint({true, false, false}, Level::balanced, 0.5, 0, blue, windowBackground);
    EXPECT_EQ(untinted.accentBorderAlpha, 0); // the accent outline is invisible
}

TEST(FloatingTintMath, LightBaseMixesTowardsTheAccentPerceptually)
{
    // The end points are exact; between them the mix moves monotonically towards the accent.
    EXPECT_EQ(mixPerceptual(windowBackground, blue, 0), windowBackground);
    EXPECT_EQ(mixPerceptual(windowBackground, blue, 1), blue);
    expectRgbNear(mixPerceptual(blue, blue, 0.4), blue, 1e-6); // a round trip through OKLab

    const Rgb at15 = surfaceBase(false, 0.5, blue, windowBackground);
    const Rgb at25 = surfaceBase(false, 1.0, blue, windowBackground);
    expectRgbNear(at15, mixPerceptual(windowBackground, blue, 0.15), 0);
    expectRgbNear(at25, mixPerceptual(windowBackground, blue, 0.25), 0);
    expectRgbNear(surfaceBase(false, 7.0, blue, windowBackground), at25, 0);
    EXPECT_LT(at25.r, at15.r);
    EXPECT_LT(at15.r, windowBackground.r);
    EXPECT_GT(at25.b, at15.b);
    EXPECT_GT(at15.b, windowBackground.b);
}

TEST(FloatingTintMath, TitleTintIsLighterAndVanishesAtZero)
{
    const struct Case {
        double tint;
        double baseTint;
        double lightFill;
        double darkFill;
        double lightStroke;
        double darkStroke;
    } cases[] = {
        {0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
        {0.5, 0.675, 0.55, 0.5, 0.18, 0.25},
        {1.0, 1.0, 0.55, 0.5, 0.36, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tint);
        const auto light = titleTint(false, c.tint, yellow, windowBackground);
        const auto dark = titleTint(true, c.tint, yellow, windowBackground);
        EXPECT_NEAR(light.baseTint, c.baseTint, 1e-12);
        EXPECT_NEAR(light.fillAlpha, c.lightFill, 1e-12);
        EXPECT_NEAR(dark.fillAlpha, c.darkFill, 1e-12);
        EXPECT_NEAR(light.strokeAlpha, c.lightStroke, 1e-12);
        EXPECT_NEAR(dark.strokeAlpha, c.darkStroke, 1e-12);
        expectRgbNear(dark.base, surfaceBase(true, c.baseTint, yellow, windowBackground), 0);
    }
}

TEST(FloatingSurfaces, StateChosenVariants)
{
    EXPECT_EQ(FloatingSurfaces::currency(true).legibility, 0.55);
    EXPECT_EQ(FloatingSurfaces::currency(false).legibility, 0.4);
    EXPECT_EQ(FloatingSurfaces::dock(true).legibility, 0.36);
    EXPECT_EQ(FloatingSurfaces::dock(false).legibility, 0.28);
    EXPECT_EQ(FloatingSurfaces::shelfTileFor(true).legibility, 0.3);
    EXPECT_EQ(FloatingSurfaces::shelfTileFor(false).legibility, 0.18);
    const double radii[] = {14, 17, 21};
    for (int size = 0; size < 3; ++size) {
        EXPECT_EQ(FloatingSurfaces::navigationCapsule(size).cornerRadius, radii[size]);
        EXPECT_EQ(FloatingSurfaces::navigationCapsule(size).legibility, 0.3);
    }
}
