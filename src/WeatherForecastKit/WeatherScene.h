#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The maths of the painted sky behind weather cards: which scene a condition's symbol name
// shows, the sky's palette, the closed-form noise and the seeded generator that vary it, the
// layout of the two cloud layers and where every moving element of a frame sits at a time t.
// Everything here is pure (the same inputs give the same answer), so the painters in
// src/Weather only turn these numbers into shapes, and tests reach every rule without a window.
// Lengths are points, origin top left, y down.
namespace WeatherForecastKit {

struct WeatherScene {
    enum class Kind {
        clear,
        partlyCloudy,
        cloudy,
        drizzle,
        rain,
        heavyRain,
        storm,
        snow,
        sleet,
        fog,
        wind,
        unknown,
    };

    Kind kind = Kind::unknown;
    bool night = false;
    bool peeking = false;

    WeatherScene() = default;
    WeatherScene(Kind kind, bool night, bool peeking) : kind(kind), night(night), peeking(peeking)
    {}
    // Case-sensitive: "Sun…" is no sun.
    explicit WeatherScene(const QString& symbolName);

    // The case name ("partlyCloudy"): the cloud cache's key and the generator's seed text.
    static QString kindName(Kind kind);
    // Drizzle through sleet.
    static bool isPrecipitating(Kind kind);

    friend bool operator==(const WeatherScene&, const WeatherScene&) = default;
};

// An opaque sRGB colour, components 0 to 1 (the Kit has no QColor).
struct SkyColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    SkyColor scaled(double factor) const { return {red * factor, green * factor, blue * factor}; }
    friend bool operator==(const SkyColor&, const SkyColor&) = default;
};

// The palette of one scene; the dark appearance dims every colour to 0.84.
struct WeatherSky {
    std::array<SkyColor, 3> stops; // top to bottom
    SkyColor haze;
    SkyColor lit;
    SkyColor body;
    SkyColor shade;

    WeatherSky(const WeatherScene& scene, bool dark);
};

// noise(i, k) = fract(sin(seed × 78.233 + i × 12.9898 + k × 37.719) × 43758.5453), in [0, 1):
// a frame's randomness without stored state, so any frame can be drawn for any t.
struct SceneNoise {
    double seed = 0;
    double operator()(double i, double k) const;
};

// The cloud layers' generator: seeded from a text, so every layer of one kind looks the same
// wherever it is shown. Unsigned 64-bit arithmetic, wrapping.
struct CloudRNG {
    std::uint64_t state = 7;

    CloudRNG() = default;
    explicit CloudRNG(const QString& seedText);
    // The next draw, from 0 to 1.
    double next();
};

// ---- the cloud layers ----

enum class CloudTone { lit, body, shade };

// A soft puff: a circle of `radius` at (x, y) filled with a radial gradient of the tone at
// `alpha`, 0.8 × alpha at 0.45 and clear at the rim; drawn rotated by `angleDegrees` and then
// squashed vertically by `scaleY` about its centre.
struct CloudPuff {
    double x = 0;
    double y = 0;
    double radius = 0;
    CloudTone tone = CloudTone::lit;
    double alpha = 1;
    double angleDegrees = 0;
    double scaleY = 1;
    friend bool operator==(const CloudPuff&, const CloudPuff&) = default;
};

// A rain shaft: the quadrilateral (x − b, top), (x + b, top), (x + b − lean, bottom),
// (x − b − lean, bottom), shade at 0.55 at the top fading to clear at `fadeEnd`.
struct RainShaft {
    double x = 0;
    double halfWidth = 0;
    double top = 0;
    double bottom = 0;
    double lean = 0;
    double fadeEnd = 0;
    friend bool operator==(const RainShaft&, const RainShaft&) = default;
};

// Shapes blurred together and laid on the layer at one opacity.
struct CloudGroup {
    double blurRadius = 0;
    double opacity = 1;
    QList<CloudPuff> puffs;
    QList<RainShaft> shafts;
    friend bool operator==(const CloudGroup&, const CloudGroup&) = default;
};

// The haze colour from clear at y0 to `alpha` at y1, filling from y0 to the bottom and beyond.
struct HazeBand {
    double y0 = 0;
    double y1 = 0;
    double alpha = 0;
    friend bool operator==(const HazeBand&, const HazeBand&) = default;
};

// One layer's content: the groups in drawing order, then the haze band over them.
struct CloudLayout {
    QList<CloudGroup> groups;
    std::optional<HazeBand> haze;
    bool isEmpty() const { return groups.isEmpty() && !haze; }
    friend bool operator==(const CloudLayout&, const CloudLayout&) = default;
};

// The layer canvas is `canvas` (the card plus a margin on each side); the clouds are designed
// for a card 112 points wide and scale with `cardSize`.
CloudLayout cloudLayout(const WeatherScene& scene, QSizeF canvas, QSizeF cardSize, bool near);
// The margin on each side of the layers: 0.15 of the card's width, whole points.
double cloudMargin(double cardWidth);
// The clear sky has no near layer, the unknown one no layer at all.
bool hasFarLayer(WeatherScene::Kind kind);
bool hasNearLayer(WeatherScene::Kind kind);

// ---- one frame ----

// Everything a frame depends on besides the prepared layers.
struct SceneFrame {
    WeatherScene scene;
    double t = 0;
    bool still = false;
    QSizeF size;
    double unit = 0;
    QRectF focus;
    bool dark = false;
    double seed = 0;

    SceneNoise noise() const { return {seed}; }
};

// The time a still picture is drawn at.
double stillTime(double seed);

struct Celestial {
    enum class Body { sun, moon };
    Body body = Body::sun;
    QPointF center;
    double radius = 0;
    friend bool operator==(const Celestial&, const Celestial&) = default;
};

// How many stars a frame shows (before those near the focus are skipped) and the sun or moon.
int starCount(const SceneFrame& frame);
std::optional<Celestial> celestial(const SceneFrame& frame);

struct Star {
    QPointF center;
    double radius = 0;
    double brightness = 0;
    bool glows = false;
};
QList<Star> stars(const SceneFrame& frame, int count);

// The flash of a storm, 0 to 1: every 7 s (offset by the seed) it rises for a quarter of a
// second, holds a quarter, fades over 0.9 s. Always 0 for a still picture.
double lightning(const SceneFrame& frame);

// The layers are mirrored when seed × 10, truncated, is a positive odd integer, except for a
// partly cloudy sky. A seed too large to truncate never mirrors.
bool mirrored(const WeatherScene& scene, double seed);

// Sideways offsets of the layers, in points.
double farLayerOffset(const SceneFrame& frame, double margin);
double nearLayerOffset(const SceneFrame& frame, double margin);

struct Precipitation {
    bool flake = false;
    QPointF position;
    double opacity = 0;
    double radius = 0; // a flake
    QPointF end;       // a drop's stroke from `position`
    double width = 0;  // a drop's stroke width
};
// Rain and snow behind or in front of the main cloud; empty for the kinds that do not fall.
QList<Precipitation> precipitation(const SceneFrame& frame, bool behindCloud);

struct WindStreak {
    QPointF start;
    QPointF control;
    QPointF end;
    double opacity = 0;
};
QList<WindStreak> windStreaks(const SceneFrame& frame);

// The bolt's outline from its top point, g = 0.55u.
QList<QPointF> boltPolygon(QPointF from, double unit);

// Shading opacities: the top shade, the bottom shade and the top light.
struct Shading {
    double top = 0;
    double bottom = 0;
    double light = 0;
};
Shading shading(const WeatherScene& scene, bool dark);

} // namespace WeatherForecastKit
