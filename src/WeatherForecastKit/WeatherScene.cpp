#include "WeatherForecastKit/WeatherScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace WeatherForecastKit {

namespace {

using Kind = WeatherScene::Kind;
constexpr double pi = std::numbers::pi;

double fract(double x)
{
    return x - std::floor(x);
}

bool containsAny(const QString& name, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (name.contains(QLatin1String(word)))
            return true;
    return false;
}

Kind kindOf(const QString& name)
{
    if (name.isEmpty())
        return Kind::unknown;
    if (name.contains(QLatin1String("bolt")))
        return Kind::storm;
    if (containsAny(name, {"sleet", "hail"}))
        return Kind::sleet;
    if (name.contains(QLatin1String("snow")))
        return Kind::snow;
    if (name.contains(QLatin1String("heavyrain")))
        return Kind::heavyRain;
    if (name.contains(QLatin1String("drizzle")))
        return Kind::drizzle;
    if (name.contains(QLatin1String("rain")))
        return Kind::rain;
    if (containsAny(name, {"fog", "haze", "smoke", "dust"}))
        return Kind::fog;
    if (containsAny(name, {"wind", "tornado", "hurricane", "tropicalstorm"}))
        return Kind::wind;
    if (name.startsWith(QLatin1String("cloud.sun")) || name.startsWith(QLatin1String("cloud.moon")))
        return Kind::partlyCloudy;
    if (name.startsWith(QLatin1String("cloud")))
        return Kind::cloudy;
    if (name.startsWith(QLatin1String("sun")) || name.startsWith(QLatin1String("moon")))
        return Kind::clear;
    return Kind::unknown;
}

struct Palette {
    std::array<SkyColor, 3> stops;
    SkyColor haze, lit, body, shade;
};

Palette palette(const WeatherScene& scene)
{
    switch (scene.kind) {
    case Kind::clear:
        if (!scene.night)
            return {{{{0.10, 0.38, 0.80}, {0.24, 0.56, 0.90}, {0.52, 0.76, 0.96}}},
                    {0.80, 0.90, 0.98},
                    {1, 1, 1},
                    {0.92, 0.95, 0.99},
                    {0.74, 0.82, 0.92}};
        [[fallthrough]];
    case Kind::partlyCloudy:
        if (scene.night)
            return {{{{0.02, 0.04, 0.13}, {0.05, 0.10, 0.25}, {0.12, 0.20, 0.40}}},
                    {0.22, 0.30, 0.50},
                    {0.52, 0.56, 0.66},
                    {0.34, 0.38, 0.50},
                    {0.17, 0.20, 0.31}};
        [[fallthrough]];
    case Kind::wind:
        return {{{{0.15, 0.42, 0.79}, {0.30, 0.58, 0.88}, {0.58, 0.76, 0.93}}},
                {0.82, 0.89, 0.96},
                {1, 1, 1},
                {0.90, 0.93, 0.97},
                {0.66, 0.74, 0.85}};
    case Kind::cloudy:
        if (scene.night)
            return {{{{0.08, 0.10, 0.17}, {0.15, 0.18, 0.27}, {0.24, 0.28, 0.37}}},
                    {0.32, 0.36, 0.45},
                    {0.50, 0.53, 0.60},
                    {0.36, 0.39, 0.47},
                    {0.20, 0.22, 0.29}};
        return {{{{0.40, 0.48, 0.58}, {0.52, 0.59, 0.68}, {0.66, 0.71, 0.77}}},
                {0.78, 0.81, 0.85},
                {0.96, 0.97, 0.98},
                {0.80, 0.83, 0.87},
                {0.55, 0.59, 0.66}};
    case Kind::drizzle:
    case Kind::rain:
    case Kind::heavyRain:
        if (scene.night)
            return {{{{0.06, 0.08, 0.15}, {0.12, 0.16, 0.25}, {0.20, 0.25, 0.34}}},
                    {0.28, 0.33, 0.42},
                    {0.42, 0.46, 0.53},
                    {0.29, 0.33, 0.41},
                    {0.15, 0.18, 0.25}};
        return {{{{0.20, 0.25, 0.33}, {0.30, 0.36, 0.45}, {0.44, 0.50, 0.58}}},
                {0.58, 0.63, 0.69},
                {0.74, 0.77, 0.82},
                {0.55, 0.59, 0.66},
                {0.30, 0.34, 0.42}};
    case Kind::storm:
        return {{{{0.07, 0.07, 0.13}, {0.14, 0.13, 0.22}, {0.26, 0.25, 0.35}}},
                {0.36, 0.34, 0.45},
                {0.50, 0.49, 0.58},
                {0.32, 0.31, 0.41},
                {0.12, 0.12, 0.19}};
    case Kind::snow:
    case Kind::sleet:
        return {{{{0.42, 0.52, 0.66}, {0.56, 0.64, 0.76}, {0.72, 0.78, 0.86}}},
                {0.86, 0.89, 0.93},
                {1, 1, 1},
                {0.88, 0.91, 0.95},
                {0.66, 0.72, 0.81}};
    case Kind::fog:
        return {{{{0.44, 0.49, 0.56}, {0.56, 0.60, 0.66}, {0.70, 0.73, 0.77}}},
                {0.84, 0.86, 0.88},
                {0.92, 0.93, 0.94},
                {0.80, 0.82, 0.85},
                {0.62, 0.65, 0.70}};
    case Kind::unknown:
        break;
    }
    return {{{{0.34, 0.38, 0.44}, {0.42, 0.46, 0.52}, {0.52, 0.56, 0.62}}},
            {0.60, 0.63, 0.68},
            {0.80, 0.80, 0.82},
            {0.70, 0.70, 0.72},
            {0.50, 0.50, 0.55}};
}

// The three recurring patterns of the cloud layers, each taking the layer's one generator.
struct LayerBuilder {
    CloudRNG rng;
    double w = 0;
    double h = 0;
    double s = 1;
    CloudLayout layout;

    double r() { return rng.next(); }

    void wisps(int count, double yA, double yB, double alpha)
    {
        CloudGroup group{2 * s, 1, {}, {}};
        for (int i = 0; i < count; ++i) {
            const double y = yA + r() * (yB - yA);
            const double x = r() * w;
            const double diameter = (50 * r() + 40) * s;
            const double angle = 10 * r() - 8;
            group.puffs.append({x, y, diameter / 2, CloudTone::lit, alpha, angle, 0.18});
        }
        layout.groups.append(group);
    }

    void blobField(int count, double yA, double yB, double opacity)
    {
        CloudGroup group{2.5 * s, opacity, {}, {}};
        for (int j = 0; j < count; ++j) {
            const double f = double(j) / count;
            const double y = yA + (yB - yA) * (0.85 * f + 0.15 * r());
            const double x = r() * w;
            const double radius = (yB - yA) * (0.16 * r() + 0.16);
            const CloudTone tone =
                f <= 0.3 ? CloudTone::lit : (f <= 0.6 ? CloudTone::body : CloudTone::shade);
            const double alpha = 0.35 * r() + 0.55;
            group.puffs.append({x, y, radius, tone, alpha});
        }
        layout.groups.append(group);
    }

    void haze(double y0, double y1, double alpha) { layout.haze = HazeBand{y0, y1, alpha}; }

    void cumulus(QPointF center, double width, double height, double alpha, bool heavy)
    {
        CloudGroup group{1.2 * s, alpha, {}, {}};
        const double cx = center.x();
        const double cy = center.y();
        const int baseCount = heavy ? 16 : 12;
        for (int i = 0; i < baseCount; ++i) {
            const double dx = width * (r() - 0.5) * 0.95;
            const double y = cy + height * (0.18 * r() + 0.12);
            const double radius =
                height * (0.22 * r() + 0.28) * std::max(1 - std::abs(dx) / (0.55 * width), 0.5);
            group.puffs.append({cx + dx, y, radius, CloudTone::shade, heavy ? 0.95 : 0.8});
        }
        for (int i = 0; i < 18; ++i) {
            const double dx = width * (r() - 0.5) * 0.85;
            const double e = 1 - std::abs(dx) / (0.5 * width);
            const double y = cy - height * (0.22 * r() + 0.02) * e;
            const double radius = height * (0.24 * r() + 0.26) * std::max(e, 0.45);
            group.puffs.append({cx + dx, y, radius, CloudTone::body, 0.9});
        }
        for (int i = 0; i < 12; ++i) {
            const double dx = width * (r() - 0.6) * 0.7;
            const double e = 1 - std::abs(dx) / (0.45 * width);
            const double y = cy - height * (0.2 * r() + 0.18) * std::max(e, 0.3);
            const double radius = height * (0.16 * r() + 0.16) * std::max(e, 0.4);
            group.puffs.append({cx + dx, y, radius, CloudTone::lit, heavy ? 0.55 : 0.85});
        }
        layout.groups.append(group);
    }

    void mistBand(double y, double alpha)
    {
        CloudGroup group{3 * s, 1, {}, {}};
        for (int i = 0; i < 5; ++i) {
            const double x = r() * w;
            const double yy = y + s * (r() - 0.5) * 4;
            const double radius = s * (20 * r() + 30);
            group.puffs.append({x, yy, radius, CloudTone::lit, alpha, 0, 0.22});
        }
        layout.groups.append(group);
    }

    void rainShafts(double top)
    {
        CloudGroup group{3 * s, 1, {}, {}};
        for (double offset : {-26 * s, 0.0, 26 * s}) {
            const double x = w / 2 + offset + s * (r() - 0.5) * 8;
            const double b = s * (8 * r() + 14) * 0.5;
            group.shafts.append({x, b, top, h, 12 * s, 0.95 * h});
        }
        layout.groups.append(group);
    }
};

} // namespace

WeatherScene::WeatherScene(const QString& symbolName)
    : kind(kindOf(symbolName)), night(symbolName.contains(QLatin1String("moon"))),
      peeking(containsAny(symbolName, {"sun", "moon"}) && isPrecipitating(kind))
{}

QString WeatherScene::kindName(Kind kind)
{
    switch (kind) {
    case Kind::clear:
        return QStringLiteral("clear");
    case Kind::partlyCloudy:
        return QStringLiteral("partlyCloudy");
    case Kind::cloudy:
        return QStringLiteral("cloudy");
    case Kind::drizzle:
        return QStringLiteral("drizzle");
    case Kind::rain:
        return QStringLiteral("rain");
    case Kind::heavyRain:
        return QStringLiteral("heavyRain");
    case Kind::storm:
        return QStringLiteral("storm");
    case Kind::snow:
        return QStringLiteral("snow");
    case Kind::sleet:
        return QStringLiteral("sleet");
    case Kind::fog:
        return QStringLiteral("fog");
    case Kind::wind:
        return QStringLiteral("wind");
    case Kind::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

bool WeatherScene::isPrecipitating(Kind kind)
{
    switch (kind) {
    case Kind::drizzle:
    case Kind::rain:
    case Kind::heavyRain:
    case Kind::storm:
    case Kind::snow:
    case Kind::sleet:
        return true;
    default:
        return false;
    }
}

WeatherSky::WeatherSky(const WeatherScene& scene, bool dark)
{
    const Palette p = palette(scene);
    const double f = dark ? 0.84 : 1.0;
    for (std::size_t i = 0; i < stops.size(); ++i)
        stops[i] = p.stops[i].scaled(f);
    haze = p.haze.scaled(f);
    lit = p.lit.scaled(f);
    body = p.body.scaled(f);
    shade = p.shade.scaled(f);
}

double SceneNoise::operator()(double i, double k) const
{
    return fract(std::sin(seed * 78.233 + i * 12.9898 + k * 37.719) * 43758.5453);
}

CloudRNG::CloudRNG(const QString& seedText)
{
    for (const char32_t c : seedText.toUcs4())
        state = state * 31 + c;
}

double CloudRNG::next()
{
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return double((state >> 33) & 0xFFFFFF) / 16777215.0;
}

double cloudMargin(double cardWidth)
{
    return std::round(cardWidth * 0.15);
}

bool hasFarLayer(Kind kind)
{
    return kind != Kind::unknown;
}
bool hasNearLayer(Kind kind)
{
    return kind != Kind::unknown && kind != Kind::clear;
}

CloudLayout cloudLayout(const WeatherScene& scene, QSizeF canvas, QSizeF cardSize, bool near)
{
    LayerBuilder b;
    b.rng = CloudRNG(WeatherScene::kindName(scene.kind) +
                     (near ? QStringLiteral("true") : QStringLiteral("false")));
    b.w = canvas.width();
    b.h = canvas.height();
    b.s = cardSize.width() / 112;
    const double w = b.w;
    const double h = b.h;
    const double s = b.s;
    const double k = cardSize.height() > 140 ? 0.49 : 0.38;

    switch (scene.kind) {
    case Kind::clear:
        if (near)
            break;
        if (scene.night) {
            b.haze(0.35 * h, 0.85 * h, 0.25);
        } else {
            b.wisps(3, 0.08 * h, 0.3 * h, 0.35);
            b.haze(0.5 * h, 0.95 * h, 0.35);
        }
        break;
    case Kind::partlyCloudy:
    case Kind::wind:
        if (near) {
            b.cumulus({w / 2 + 18 * s, k * h + 16 * s}, 92 * s, 40 * s, 1, false);
            b.cumulus({w / 2 - 46 * s, 0.92 * h}, 110 * s, 44 * s, 0.85, false);
        } else {
            b.wisps(4, 0.05 * h, 0.32 * h, 0.45);
            b.haze(0.5 * h, 0.95 * h, 0.35);
        }
        break;
    case Kind::cloudy:
        if (near) {
            b.cumulus({w / 2 - 14 * s, k * h - 6 * s}, 100 * s, 44 * s, 1, false);
            b.cumulus({w / 2 + 30 * s, k * h + 22 * s}, 96 * s, 40 * s, 1, false);
            b.cumulus({w / 2 - 30 * s, 0.95 * h}, 130 * s, 46 * s, 0.8, false);
        } else {
            b.blobField(34, -0.1 * h, 0.62 * h, 0.7);
            b.haze(0.6 * h, h, 0.3);
        }
        break;
    case Kind::drizzle:
    case Kind::rain:
    case Kind::heavyRain:
    case Kind::storm:
    case Kind::snow:
    case Kind::sleet: {
        const bool snow = scene.kind == Kind::snow;
        if (near) {
            if (!snow)
                b.rainShafts(k * h + 6 * s);
            b.cumulus({w / 2, k * h - 4 * s}, 112 * s, 50 * s, 1, !snow);
        } else {
            b.blobField(40, -0.12 * h, scene.kind == Kind::storm ? 0.7 * h : 0.55 * h,
                        snow ? 0.6 : 0.85);
            b.haze(0.55 * h, h, snow ? 0.4 : 0.25);
        }
        break;
    }
    case Kind::fog:
        if (near) {
            const double y0 = k * h - 6 * s;
            const double alphas[] = {0.5, 0.44, 0.38, 0.32};
            for (int i = 0; i < 4; ++i)
                b.mistBand(y0 + 15 * s * i, alphas[i]);
        } else {
            b.blobField(30, -0.1 * h, 0.5 * h, 0.55);
            b.haze(-0.15 * h, 0.75 * h, 0.55);
        }
        break;
    case Kind::unknown:
        break;
    }
    return b.layout;
}

double stillTime(double seed)
{
    return seed * 7.3;
}

int starCount(const SceneFrame& frame)
{
    if (!frame.scene.night)
        return 0;
    switch (frame.scene.kind) {
    case Kind::clear:
        return 18;
    case Kind::partlyCloudy:
        return 12;
    case Kind::cloudy:
        return 6;
    default:
        return 0;
    }
}

std::optional<Celestial> celestial(const SceneFrame& frame)
{
    const double u = frame.unit;
    const QPointF f = frame.focus.center();
    const bool night = frame.scene.night;
    const auto body = night ? Celestial::Body::moon : Celestial::Body::sun;
    switch (frame.scene.kind) {
    case Kind::clear:
        return Celestial{body, f, night ? 0.3 * u : 0.24 * u};
    case Kind::partlyCloudy:
        return Celestial{body, f + QPointF(-0.24 * u, -0.18 * u), night ? 0.24 * u : 0.2 * u};
    case Kind::cloudy:
        return std::nullopt;
    case Kind::wind:
        return Celestial{Celestial::Body::sun, f + QPointF(-0.25 * u, -0.1 * u), 0.16 * u};
    default:
        if (!frame.scene.peeking)
            return std::nullopt;
        return Celestial{body, f + QPointF(0.42 * u, -0.34 * u), night ? 0.2 * u : 0.15 * u};
    }
}

QList<Star> stars(const SceneFrame& frame, int count)
{
    const SceneNoise noise = frame.noise();
    const double w = frame.size.width();
    const double h = frame.size.height();
    const QPointF f = frame.focus.center();
    QList<Star> result;
    for (int i = 0; i < count; ++i) {
        const double x = w * (0.9 * noise(i, 1) + 0.05);
        const double y = h * (0.6 * noise(i, 2) * noise(i, 2.5) + 0.04);
        if (std::hypot(x - f.x(), y - f.y()) < 0.45 * frame.unit)
            continue;
        const double brightness =
            frame.still
                ? 0.55 + 0.4 * noise(i, 3)
                : 0.4 + 0.6 * (0.5 + 0.5 * std::sin(2.1 * i + (noise(i, 3) + 0.5) * frame.t));
        const double radius = noise(i, 4) * noise(i, 4) + 0.45;
        result.append({{x, y}, radius, brightness, radius > 1.1});
    }
    return result;
}

double lightning(const SceneFrame& frame)
{
    if (frame.scene.kind != Kind::storm || frame.still)
        return 0;
    const double p = std::fmod(frame.t + frame.seed, 7.0);
    const double phase = p < 0 ? p + 7 : p;
    double v = 0;
    if (phase < 0.25)
        v = 4 * phase;
    else if (phase < 0.5)
        v = 1;
    else if (phase < 1.4)
        v = 1 - (phase - 0.5) / 0.9;
    return v * v * (3 - 2 * v);
}

bool mirrored(const WeatherScene& scene, double seed)
{
    if (scene.kind == Kind::partlyCloudy)
        return false;
    const double tenfold = seed * 10;
    // Outside this range the truncation to an integer is undefined.
    if (!std::isfinite(tenfold) || tenfold < 1 || tenfold >= 9.0e18)
        return false;
    return static_cast<std::int64_t>(std::trunc(tenfold)) % 2 == 1;
}

double farLayerOffset(const SceneFrame& frame, double margin)
{
    if (frame.still)
        return (frame.noise()(1, 11) - 0.5) * margin;
    return 0.5 * margin * std::sin(frame.seed + 2 * pi * frame.t / 40);
}

double nearLayerOffset(const SceneFrame& frame, double margin)
{
    if (frame.still)
        return (frame.noise()(2, 12) - 0.5) * margin * 0.6;
    return 0.8 * margin * std::sin(frame.seed + 1 + 2 * pi * frame.t / 24);
}

QList<Precipitation> precipitation(const SceneFrame& frame, bool behindCloud)
{
    double rate = 0;
    int count = 0;
    switch (frame.scene.kind) {
    case Kind::drizzle:
        rate = 0.55, count = 8;
        break;
    case Kind::rain:
        rate = 0.85, count = 11;
        break;
    case Kind::heavyRain:
        rate = 1.1, count = 16;
        break;
    case Kind::storm:
        rate = 1.0, count = 12;
        break;
    case Kind::snow:
        rate = 0.12, count = 12;
        break;
    case Kind::sleet:
        rate = 0.4, count = 12;
        break;
    default:
        return {};
    }
    const SceneNoise noise = frame.noise();
    const double u = frame.unit;
    const double w = frame.size.width();
    const double h = frame.size.height();
    const QPointF f = frame.focus.center();
    const double k0 = behindCloud ? 20 : 0;
    QList<Precipitation> result;
    for (int i = 0; i < count; ++i) {
        Precipitation p;
        p.flake = frame.scene.kind == Kind::snow || (frame.scene.kind == Kind::sleet && i % 2 == 1);
        double x = 0;
        double top = 0;
        double bottom = 0;
        if (behindCloud) {
            x = w * ((i + 0.5) / count + (noise(i, 25) - 0.5) * 0.06);
            top = -0.2 * u;
            bottom = h + 0.2 * u;
        } else {
            x = f.x() + (double(i) / (count - 1) - 0.5) * 1.3 * u;
            top = f.y() + 0.15 * u;
            bottom = frame.focus.bottom() + 0.35 * u;
        }
        const double fall = frame.still ? 0 : (p.flake ? 0.6 : 1.0) * rate * frame.t;
        const double phase = fract(0.618 * i + fall + noise(i, k0 + 6));
        const double y = top + (bottom - top) * phase;
        const double a = std::min(1.5 * std::sin(pi * phase), 1.0);
        p.opacity = behindCloud ? (p.flake ? 0.4 : 0.22) * a : 0.9 * a;
        if (p.flake) {
            const double wobble = frame.still ? 0 : std::sin(2 * pi * frame.t / ((i % 3) + 3) + i);
            p.radius = (behindCloud ? 0.7 : 1.0) * (0.025 * noise(i, k0 + 7) + 0.03) * u;
            p.position = {x + 0.08 * u * wobble, y};
        } else {
            const double factor = frame.scene.kind == Kind::drizzle     ? 0.12
                                  : frame.scene.kind == Kind::heavyRain ? 0.3
                                                                        : 0.22;
            const double length = u * factor * (behindCloud ? 0.7 : 1.0);
            p.position = {x, y};
            p.end = {x + 0.22 * length, y - length};
            p.width = behindCloud || frame.scene.kind == Kind::drizzle ? 1.0 : 1.4;
        }
        result.append(p);
    }
    return result;
}

QList<WindStreak> windStreaks(const SceneFrame& frame)
{
    const SceneNoise noise = frame.noise();
    const double w = frame.size.width();
    const double u = frame.unit;
    const double d = 0.45 * w;
    QList<WindStreak> result;
    for (int i = 0; i < 3; ++i) {
        const double phase = frame.still ? noise(i, 10) : fract(0.25 * frame.t + noise(i, 10));
        const double x = (w + d) * phase - d;
        const double y = frame.focus.top() + 0.1 * u + 0.32 * u * i;
        result.append({{x, y},
                       {x + d / 2, y - 0.1 * u},
                       {x + d, y},
                       0.55 * std::min(1.5 * std::sin(pi * phase), 1.0)});
    }
    return result;
}

QList<QPointF> boltPolygon(QPointF from, double unit)
{
    const double g = 0.55 * unit;
    const double x = from.x();
    const double y = from.y();
    return {{x, y},
            {x - 0.25 * g, y + 0.5 * g},
            {x + 0.02 * g, y + 0.48 * g},
            {x - 0.2 * g, y + g},
            {x + 0.28 * g, y + 0.36 * g},
            {x + 0.02 * g, y + 0.38 * g},
            {x + 0.18 * g, y}};
}

Shading shading(const WeatherScene& scene, bool dark)
{
    const bool heavySky =
        scene.kind == Kind::snow || scene.kind == Kind::sleet || scene.kind == Kind::fog;
    Shading result;
    result.top = heavySky || (scene.kind == Kind::cloudy && !scene.night) ? 0.3 : 0.1;
    result.bottom = heavySky ? 0.32 : (dark ? 0.26 : 0.2);
    result.light = dark ? 0.05 : 0.08;
    return result;
}

} // namespace WeatherForecastKit
