// The weather sky behind a card repaints up to 24 times a second: one animated frame of a
// 320 × 520 scene at 1× and 2× (cloud layers at the ratio and the steady sky images already
// prepared) must stay under 4 ms median, for every kind. Preparing a kind's two cloud layers
// (once per kind, appearance and size) is measured beside it, as are decoding a recorded
// forecast answer and the "Weather.json" cache. StillSkyWaits shows a still and an animated
// scene for 10 s of the event loop and reports the frames each drew: a still sky must draw
// none after its first paint. Offscreen, every platform service simulated.

#include "Platform/sim/Simulations.h"
#include "Weather/WeatherCloudLayers.h"
#include "Weather/WeatherPainter.h"
#include "Weather/WeatherSceneBackground.h"
#include "WeatherForecastKit/OpenMeteoForecast.h"
#include "WeatherForecastKit/WeatherCache.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace WeatherForecastKit;

namespace {

const char* const symbols[] = {"sun.max",         "moon.stars", "cloud.sun", "cloud", "cloud.rain",
                               "cloud.bolt.rain", "cloud.snow", "cloud.fog", "wind"};
constexpr QSizeF benchSize{320, 520};
constexpr QRectF benchFocus{100, 120, 120, 120};

void SkyFrame(benchmark::State& state)
{
    const QString symbol = QString::fromLatin1(symbols[state.range(0)]);
    const int ratio = int(state.range(1));
    state.SetLabel(symbol.toStdString());
    const WeatherScene scene(symbol);
    const auto& layers = WeatherCloudLayers::layers(scene, benchSize, false, ratio);
    QImage canvas((benchSize * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    // Prepared once per card like the cloud layers; only copied in each frame.
    const auto steady = WeatherSkyImages::images(scene, benchSize, 86, benchFocus, false, ratio);
    double t = 8.0e8;
    for (auto _ : state) {
        t += 1.0 / 24;
        QPainter p(&canvas);
        WeatherPainter{scene,
                       layers.far,
                       layers.near,
                       layers.scale,
                       layers.margin,
                       t,
                       false,
                       benchSize,
                       86,
                       benchFocus,
                       false,
                       0.37,
                       layers.farMirrored,
                       layers.nearMirrored,
                       steady,
                       layers.width}
            .paint(p);
    }
}
// Every kind at 1× (most X11 screens) and 2× (a doubled screen).
BENCHMARK(SkyFrame)
    ->ArgNames({"kind", "ratio"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(symbols)) - 1, 1), {1, 2}})
    ->Unit(benchmark::kMillisecond);

void CloudLayersPrepare(benchmark::State& state)
{
    const WeatherScene scene(QString::fromLatin1(symbols[state.range(0)]));
    state.SetLabel(symbols[state.range(0)]);
    int height = 400;
    for (auto _ : state) {
        // A new whole-point size each time, so every round prepares fresh layers.
        benchmark::DoNotOptimize(
            WeatherCloudLayers::layers(scene, QSizeF(benchSize.width(), ++height), false));
    }
}
BENCHMARK(CloudLayersPrepare)->Arg(3)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond);

QByteArray fixture()
{
    QFile file(QStringLiteral(WEATHER_FIXTURES "/forecast-lisbon.json"));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void ForecastDecode(benchmark::State& state)
{
    const QByteArray body = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(OpenMeteoForecast::parse(body));
}
BENCHMARK(ForecastDecode)->Unit(benchmark::kMicrosecond);

void CacheDecode(benchmark::State& state)
{
    const auto parsed = OpenMeteoForecast::parse(fixture());
    const auto& forecast = std::get<OpenMeteoForecast::Forecast>(parsed);
    WeatherCache cache;
    cache.snapshot = forecast.current;
    cache.dailyForecast = forecast.daily;
    cache.hourlyForecast = forecast.hourly;
    cache.unit = TemperatureUnit::celsius;
    cache.forecastTimeZoneIdentifier = forecast.timeZoneIdentifier;
    const QByteArray bytes = cache.encoded().value_or(QByteArray());
    state.counters["bytes"] = double(bytes.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(WeatherCache::decoded(bytes));
}
BENCHMARK(CacheDecode)->Unit(benchmark::kMicrosecond);

void StillSkyWaits(benchmark::State& state)
{
    const bool animated = state.range(0) != 0;
    for (auto _ : state) {
        WeatherSceneBackground scene(QStringLiteral("cloud.rain"), 30, QSizeF(112, 156),
                                     QRectF(30, 40, 52, 52), 18, animated, 0.37);
        scene.resize(112, 156);
        scene.show();
        QCoreApplication::processEvents();
        WeatherSceneBackground::framesDrawn = 0;
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        state.counters["frames"] = double(WeatherSceneBackground::framesDrawn);
        state.counters["timer"] = scene.isAnimating() ? 1 : 0;
    }
}
BENCHMARK(StillSkyWaits)
    ->ArgName("animated")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto sim = Platform::sim::installSimulations();
    // The animation reads the time from the platform clock: let it follow the real one.
    sim.clock->nowValue = QDateTime::currentDateTimeUtc();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
