#include "WeatherForecastKit/WeatherScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace WeatherForecastKit;
using Kind = WeatherScene::Kind;

namespace {

SceneFrame frameOf(const QString& symbol, double seed = 0, double t = 0, bool still = false)
{
    return {WeatherScene(symbol),   t,     still, QSizeF(112, 156), 30,
            QRectF(30, 40, 52, 52), false, seed};
}

TEST(WeatherSceneTest, SymbolNameGivesKindNightAndPeeking)
{
    struct Case {
        const char* symbol;
        Kind kind;
        bool night;
        bool peeking;
    } cases[] = {
        {"", Kind::unknown, false, false},
        {"sun.max", Kind::clear, false, false},
        {"moon.stars", Kind::clear, true, false},
        {"cloud.sun", Kind::partlyCloudy, false, false},
        {"cloud.moon", Kind::partlyCloudy, true, false},
        {"cloud", Kind::cloudy, false, false},
        {"cloud.drizzle", Kind::drizzle, false, false},
        {"cloud.rain", Kind::rain, false, false},
        {"cloud.heavyrain", Kind::heavyRain, false, false},
        {"cloud.bolt.rain", Kind::storm, false, false},
        {"cloud.moon.bolt.rain", Kind::storm, true, true},
        {"cloud.sun.rain", Kind::rain, false, true},
        {"cloud.moon.rain", Kind::rain, true, true},
        {"cloud.sleet", Kind::sleet, false, false},
        {"cloud.hail", Kind::sleet, false, false},
        {"cloud.snow.sleet", Kind::sleet, false, false},
        {"cloud.snow", Kind::snow, false, false},
        {"cloud.fog", Kind::fog, false, false},
        {"moon.haze", Kind::fog, true, false},
        {"sun.dust", Kind::fog, false, false},
        {"wind", Kind::wind, false, false},
        {"tornado", Kind::wind, false, false},
        {"Sun.max", Kind::unknown, false, false},         // case-sensitive
        {"thermometer.sun", Kind::unknown, false, false}, // "sun" not at the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        const WeatherScene scene{QString::fromLatin1(c.symbol)};
        EXPECT_EQ(scene.kind, c.kind);
        EXPECT_EQ(scene.night, c.night);
        EXPECT_EQ(scene.peeking, c.peeking);
    }
}

TEST(WeatherSceneTest, PaletteFollowsKindNightAndAppearance)
{
    struct Case {
        const char* symbol;
        bool dark;
        SkyColor top;
        SkyColor shade;
    } cases[] = {
        {"sun.max", false, {0.10, 0.38, 0.80}, {0.74, 0.82, 0.92}},
        {"moon.stars", false, {0.02, 0.04, 0.13}, {0.17, 0.20, 0.31}},
        {"cloud.moon", false, {0.02, 0.04, 0.13}, {0.17, 0.20, 0.31}},
        {"cloud.sun", false, {0.15, 0.42, 0.79}, {0.66, 0.74, 0.85}},
        {"moon.wind", false, {0.15, 0.42, 0.79}, {0.66, 0.74, 0.85}}, // wind has no night sky
        {"cloud", false, {0.40, 0.48, 0.58}, {0.55, 0.59, 0.66}},
        {"cloud.moon.rain", false, {0.06, 0.08, 0.15}, {0.15, 0.18, 0.25}},
        {"cloud.drizzle", false, {0.20, 0.25, 0.33}, {0.30, 0.34, 0.42}},
        {"cloud.bolt", false, {0.07, 0.07, 0.13}, {0.12, 0.12, 0.19}},
        {"moon.haze", false, {0.44, 0.49, 0.56}, {0.62, 0.65, 0.70}}, // fog by day's colours
        {"", false, {0.34, 0.38, 0.44}, {0.50, 0.50, 0.55}},
        {"sun.max", true, {0.084, 0.3192, 0.672}, {0.6216, 0.6888, 0.7728}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + (c.dark ? " dark" : " light"));
        const WeatherSky sky(WeatherScene(QString::fromLatin1(c.symbol)), c.dark);
        EXPECT_NEAR(sky.stops[0].red, c.top.red, 1e-9);
        EXPECT_NEAR(sky.stops[0].green, c.top.green, 1e-9);
        EXPECT_NEAR(sky.stops[0].blue, c.top.blue, 1e-9);
        EXPECT_NEAR(sky.shade.red, c.shade.red, 1e-9);
        EXPECT_NEAR(sky.shade.blue, c.shade.blue, 1e-9);
    }
}

TEST(WeatherSceneTest, NoiseAndGeneratorGiveTheirFixedSequences)
{
    // Values worked out independently of this code.
    EXPECT_DOUBLE_EQ(SceneNoise{0}(0, 0), 0.0);
    EXPECT_NEAR(SceneNoise{0.5}(3, 2.5), 0.34434945464818156, 1e-9);

    CloudRNG rng(QStringLiteral("rainfalse"));
    EXPECT_EQ(rng.state, 285072091251176ULL);
    EXPECT_NEAR(rng.next(), 0.48061630014278295, 1e-12);
    EXPECT_NEAR(rng.next(), 0.35883238070204143, 1e-12);

    CloudRNG other(QStringLiteral("raintrue"));
    double low = 1;
    double high = 0;
    for (int i = 0; i < 2000; ++i) {
        const double v = other.next();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 0.0);
    EXPECT_LE(high, 1.0);
    EXPECT_LT(low, 0.01);
    EXPECT_GT(high, 0.99);
}

TEST(WeatherSceneTest, MirroringNeedsAnOddPositiveTenfoldSeed)
{
    struct Case {
        const char* symbol;
        double seed;
        bool mirrored;
    } cases[] = {
        {"cloud", 0.1, true},
        {"cloud", 0.2, false},
        {"cloud", 0.15, true}, // 1.5 truncates to 1
        {"cloud", 0.0, false},
        {"cloud", -0.1, false},
        {"cloud", 3.3, true},
        {"cloud.sun", 0.1, false}, // partly cloudy never mirrors
        {"cloud", std::numeric_limits<double>::quiet_NaN(), false},
        {"cloud", std::numeric_limits<double>::infinity(), false},
        {"cloud", 1e300, false}, // beyond what truncates to an integer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.seed));
        EXPECT_EQ(mirrored(WeatherScene(QString::fromLatin1(c.symbol)), c.seed), c.mirrored);
    }
}

TEST(WeatherSceneTest, StormFlashesOnceEverySevenSeconds)
{
    struct Case {
        double t;
        double seed;
        double flash;
    } cases[] = {
        {0.0, 0, 0.0}, {0.1, 0, 0.352}, {0.3, 0, 1.0},   {0.95, 0, 0.5},    {1.4, 0, 0.0},
        {3.0, 0, 0.0}, {7.3, 0, 1.0},   {0.0, 0.3, 1.0}, {700.1, 0, 0.352},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(lightning(frameOf(QStringLiteral("cloud.bolt.rain"), c.seed, c.t)), c.flash,
                    1e-6);
    }
    EXPECT_EQ(lightning(frameOf(QStringLiteral("cloud.bolt.rain"), 0, 0.3, true)), 0.0);
    EXPECT_EQ(lightning(frameOf(QStringLiteral("cloud.rain"), 0, 0.3)), 0.0);
}

TEST(WeatherSceneTest, SunMoonAndStarsByKind)
{
    using Body = Celestial::Body;
    struct Case {
        const char* symbol;
        int stars;
        std::optional<Body> body;
        QPointF offset; // from the focus centre, in units
        double radius;  // in units
    } cases[] = {
        {"sun.max", 0, Body::sun, {0, 0}, 0.24},
        {"moon.stars", 18, Body::moon, {0, 0}, 0.3},
        {"cloud.sun", 0, Body::sun, {-0.24, -0.18}, 0.2},
        {"cloud.moon", 12, Body::moon, {-0.24, -0.18}, 0.24},
        {"cloud", 0, std::nullopt, {}, 0},
        {"cloud.moon.fog", 0, std::nullopt, {}, 0},
        {"cloud.fill.moon", 6, std::nullopt, {}, 0}, // a cloudy night
        {"wind", 0, Body::sun, {-0.25, -0.1}, 0.16},
        {"moon.wind", 0, Body::sun, {-0.25, -0.1}, 0.16}, // the sun even at night
        {"cloud.sun.rain", 0, Body::sun, {0.42, -0.34}, 0.15},
        {"cloud.moon.snow", 0, Body::moon, {0.42, -0.34}, 0.2},
        {"cloud.rain", 0, std::nullopt, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        const SceneFrame f = frameOf(QString::fromLatin1(c.symbol));
        EXPECT_EQ(starCount(f), c.stars);
        const auto body = celestial(f);
        ASSERT_EQ(body.has_value(), c.body.has_value());
        if (!body)
            continue;
        EXPECT_EQ(body->body, *c.body);
        EXPECT_NEAR(body->center.x(), f.focus.center().x() + c.offset.x() * f.unit, 1e-9);
        EXPECT_NEAR(body->center.y(), f.focus.center().y() + c.offset.y() * f.unit, 1e-9);
        EXPECT_NEAR(body->radius, c.radius * f.unit, 1e-9);
    }
}

TEST(WeatherSceneTest, StarsKeepClearOfTheFocusAndTwinkleOnlyWhenMoving)
{
    for (double seed : {0.0, 0.37, 1.37, 12.5, 96.2}) {
        SCOPED_TRACE(seed);
        SceneFrame f = frameOf(QStringLiteral("moon.stars"), seed, 1000);
        // A focus near the top, where the stars gather, so the rule has something to skip.
        f.focus = QRectF(20, 0, 60, 30);
        const QList<Star> moving = stars(f, 18);
        EXPECT_LE(moving.size(), 18);
        for (const Star& s : moving) {
            EXPECT_GE(std::hypot(s.center.x() - f.focus.center().x(),
                                 s.center.y() - f.focus.center().y()),
                      0.45 * f.unit);
            EXPECT_GE(s.radius, 0.45);
            EXPECT_LE(s.radius, 1.45);
            EXPECT_EQ(s.glows, s.radius > 1.1);
        }
        f.still = true;
        const QList<Star> a = stars(f, 18);
        f.t = 5000;
        const QList<Star> b = stars(f, 18);
        ASSERT_EQ(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i].brightness, b[i].brightness);
    }
}

TEST(WeatherSceneTest, PrecipitationByKind)
{
    struct Case {
        const char* symbol;
        int count;
        int flakes; // of `count`
    } cases[] = {
        {"cloud.drizzle", 8, 0},
        {"cloud.rain", 11, 0},
        {"cloud.heavyrain", 16, 0},
        {"cloud.bolt.rain", 12, 0},
        {"cloud.snow", 12, 12},
        {"cloud.sleet", 12, 6},
        {"cloud", 0, 0},
        {"sun.max", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        for (bool behind : {true, false}) {
            const auto elements =
                precipitation(frameOf(QString::fromLatin1(c.symbol), 0.4, 812.5), behind);
            ASSERT_EQ(elements.size(), c.count);
            int flakes = 0;
            for (qsizetype i = 0; i < elements.size(); ++i) {
                const Precipitation& e = elements[i];
                flakes += e.flake;
                EXPECT_GE(e.opacity, 0.0);
                EXPECT_LE(e.opacity, behind ? 0.4 : 0.9);
                if (WeatherScene(QString::fromLatin1(c.symbol)).kind == Kind::sleet) {
                    EXPECT_EQ(e.flake, i % 2 == 1);
                }
                if (!e.flake) {
                    EXPECT_EQ(e.width, behind || c.count == 8 ? 1.0 : 1.4);
                }
            }
            EXPECT_EQ(flakes, c.flakes);
        }
    }
}

TEST(WeatherSceneTest, StillPrecipitationStaysAtFixedPhases)
{
    SceneFrame f = frameOf(QStringLiteral("cloud.snow"), 0.8, 0, true);
    const auto a = precipitation(f, false);
    f.t = 999;
    const auto b = precipitation(f, false);
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].position, b[i].position);

    // Moving, the front rain falls under the main cloud, between the focus and below it.
    const SceneFrame moving = frameOf(QStringLiteral("cloud.rain"), 0.8, 4321.2);
    for (const Precipitation& e : precipitation(moving, false)) {
        EXPECT_GE(e.position.y(), moving.focus.center().y() + 0.15 * moving.unit);
        EXPECT_LE(e.position.y(), moving.focus.bottom() + 0.35 * moving.unit);
    }
}

TEST(WeatherSceneTest, WindStreaksCrossTheCardEveryFourSeconds)
{
    const SceneFrame a = frameOf(QStringLiteral("wind"), 0.2, 100);
    const SceneFrame b = frameOf(QStringLiteral("wind"), 0.2, 104);
    const auto first = windStreaks(a);
    const auto later = windStreaks(b);
    ASSERT_EQ(first.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(first[i].start.x(), later[i].start.x(), 1e-6);
        EXPECT_NEAR(first[i].start.y(), a.focus.top() + 0.1 * a.unit + 0.32 * a.unit * i, 1e-9);
        EXPECT_NEAR(first[i].end.x() - first[i].start.x(), 0.45 * a.size.width(), 1e-9);
        EXPECT_LE(first[i].opacity, 0.55);
    }
}

TEST(WeatherSceneTest, LayerOffsetsSwingWithinTheMargin)
{
    const double margin = cloudMargin(112);
    EXPECT_EQ(margin, 17);
    EXPECT_EQ(cloudMargin(92), 14);
    for (double t : {0.0, 10.0, 20.0, 833.3, 7.7e8}) {
        SCOPED_TRACE(t);
        const SceneFrame f = frameOf(QStringLiteral("cloud"), 0.6, t);
        EXPECT_LE(std::abs(farLayerOffset(f, margin)), 0.5 * margin + 1e-9);
        EXPECT_LE(std::abs(nearLayerOffset(f, margin)), 0.8 * margin + 1e-9);
    }
    // The far layer's period is 40 s, the near one's 24 s.
    const SceneFrame f0 = frameOf(QStringLiteral("cloud"), 0.6, 1000);
    const SceneFrame f40 = frameOf(QStringLiteral("cloud"), 0.6, 1040);
    const SceneFrame f24 = frameOf(QStringLiteral("cloud"), 0.6, 1024);
    EXPECT_NEAR(farLayerOffset(f0, margin), farLayerOffset(f40, margin), 1e-9);
    EXPECT_NEAR(nearLayerOffset(f0, margin), nearLayerOffset(f24, margin), 1e-9);
    const SceneFrame still = frameOf(QStringLiteral("cloud"), 0.6, stillTime(0.6), true);
    EXPECT_NEAR(farLayerOffset(still, margin), (SceneNoise{0.6}(1, 11) - 0.5) * margin, 1e-12);
}

TEST(WeatherSceneTest, CloudLayoutByKindAndLayer)
{
    struct Case {
        const char* symbol;
        bool near;
        int groups;
        int puffs;
        int shafts;
        bool haze;
    } cases[] = {
        {"sun.max", false, 1, 3, 0, true},     {"sun.max", true, 0, 0, 0, false},
        {"moon.stars", false, 0, 0, 0, true},  {"cloud.sun", false, 1, 4, 0, true},
        {"cloud.sun", true, 2, 84, 0, false},  {"wind", true, 2, 84, 0, false},
        {"cloud", false, 1, 34, 0, true},      {"cloud", true, 3, 126, 0, false},
        {"cloud.rain", false, 1, 40, 0, true}, {"cloud.rain", true, 2, 46, 3, false},
        {"cloud.snow", true, 1, 42, 0, false}, // no rain shafts, a light cumulus
        {"cloud.fog", false, 1, 30, 0, true},  {"cloud.fog", true, 4, 20, 0, false},
        {"", false, 0, 0, 0, false},           {"", true, 0, 0, 0, false},
    };
    const QSizeF card(112, 156);
    const QSizeF canvas(112 + 2 * cloudMargin(112), 156);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + (c.near ? " near" : " far"));
        const WeatherScene scene{QString::fromLatin1(c.symbol)};
        const CloudLayout layout = cloudLayout(scene, canvas, card, c.near);
        EXPECT_EQ(layout.groups.size(), c.groups);
        int puffs = 0;
        int shafts = 0;
        for (const CloudGroup& g : layout.groups) {
            puffs += int(g.puffs.size());
            shafts += int(g.shafts.size());
        }
        EXPECT_EQ(puffs, c.puffs);
        EXPECT_EQ(shafts, c.shafts);
        EXPECT_EQ(layout.haze.has_value(), c.haze);
        EXPECT_EQ(c.near ? hasNearLayer(scene.kind) : hasFarLayer(scene.kind),
                  !(std::string(c.symbol).empty() || (c.near && scene.kind == Kind::clear)));
    }
}

TEST(WeatherSceneTest, CloudLayoutDependsOnlyOnKindLayerAndSize)
{
    const QSizeF card(112, 156);
    const QSizeF canvas(146, 156);
    // Night and the peeking sun change nothing but the palette, which the layout leaves open.
    EXPECT_EQ(cloudLayout(WeatherScene(QStringLiteral("cloud.rain")), canvas, card, true),
              cloudLayout(WeatherScene(QStringLiteral("cloud.moon.rain")), canvas, card, true));
    EXPECT_EQ(cloudLayout(WeatherScene(QStringLiteral("cloud")), canvas, card, false),
              cloudLayout(WeatherScene(QStringLiteral("cloud")), canvas, card, false));
    EXPECT_NE(cloudLayout(WeatherScene(QStringLiteral("cloud")), canvas, card, false),
              cloudLayout(WeatherScene(QStringLiteral("cloud")), canvas, card, true));
    EXPECT_NE(cloudLayout(WeatherScene(QStringLiteral("cloud")), canvas, card, true),
              cloudLayout(WeatherScene(QStringLiteral("cloud")), QSizeF(120, 122), QSizeF(92, 122),
                          true));

    // A heavy cumulus is darker underneath: 16 base puffs at 0.95 instead of 12 at 0.8.
    const CloudLayout rain =
        cloudLayout(WeatherScene(QStringLiteral("cloud.rain")), canvas, card, true);
    const CloudGroup& cumulus = rain.groups.last();
    EXPECT_EQ(cumulus.puffs.first().tone, CloudTone::shade);
    EXPECT_EQ(cumulus.puffs.first().alpha, 0.95);
    EXPECT_EQ(cumulus.puffs[15].tone, CloudTone::shade);
    EXPECT_EQ(cumulus.puffs[16].tone, CloudTone::body);
    EXPECT_EQ(cumulus.puffs.last().alpha, 0.55);
    // The blob field shades from lit tops to dark undersides.
    const CloudLayout cloudy =
        cloudLayout(WeatherScene(QStringLiteral("cloud")), canvas, card, false);
    EXPECT_EQ(cloudy.groups.first().puffs.first().tone, CloudTone::lit);
    EXPECT_EQ(cloudy.groups.first().puffs.last().tone, CloudTone::shade);
    EXPECT_EQ(cloudy.groups.first().opacity, 0.7);
}

TEST(WeatherSceneTest, ShadingAndBolt)
{
    struct Case {
        const char* symbol;
        bool dark;
        double top, bottom, light;
    } cases[] = {
        {"cloud", false, 0.3, 0.2, 0.08},      {"cloud.fill.moon", false, 0.1, 0.2, 0.08},
        {"cloud.snow", true, 0.3, 0.32, 0.05}, {"sun.max", true, 0.1, 0.26, 0.05},
        {"cloud.fog", false, 0.3, 0.32, 0.08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        const Shading s = shading(WeatherScene(QString::fromLatin1(c.symbol)), c.dark);
        EXPECT_EQ(s.top, c.top);
        EXPECT_EQ(s.bottom, c.bottom);
        EXPECT_EQ(s.light, c.light);
    }
    const auto bolt = boltPolygon({50, 40}, 20);
    ASSERT_EQ(bolt.size(), 7);
    EXPECT_EQ(bolt[0], QPointF(50, 40));
    EXPECT_NEAR(bolt[3].y(), 40 + 11, 1e-9); // its lowest point is g = 0.55u below the top
}

} // namespace
