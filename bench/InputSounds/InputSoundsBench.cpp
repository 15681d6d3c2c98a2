// A key press must sound at once: 500 presses, 15 to 45 ms apart as a person types, enter the
// tap handler on a thread of their own, stamped by the steady clock; the null output pulls its
// 256-frame periods in real time and stamps the period that holds each sound's first sample
// as it leaves the mixer. Targets: latency median ≤ 10 ms, p99 ≤ 25 ms; handler p99 ≤ 0.1 ms.

#include "InputSounds/InputSoundMonitor.h"
#include "InputSounds/InputSoundPlayer.h"
#include "InputSounds/InputSoundSettings.h"
#include "Platform/Clock.h"
#include "Platform/sim/Simulations.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

// The thinning compares real times here, as in the app.
class SteadyClock final : public Platform::Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    qint64 monotonicMilliseconds() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   Steady::now().time_since_epoch())
            .count();
    }
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// The machine's load over the last minute as the run ends, reported beside the figures.
double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readLine().split(' ').value(0).toDouble();
}

void KeyPressToFirstSample(benchmark::State& state)
{
    constexpr int presses = 500;
    auto sim = Platform::sim::installSimulations();
    Platform::Services clock;
    clock.clock = std::make_shared<SteadyClock>();
    Platform::install(clock);
    sim.audioOutput->pullsOnItsOwn = true;

    std::mutex lock;
    std::vector<Steady::time_point> left;
    sim.audioOutput->setOnStreamed([&](const QString&) {
        std::lock_guard guard(lock);
        left.push_back(Steady::now());
    });
    auto& settings = InputSoundSettings::shared();
    settings.reload();
    settings.setKeyboardMode(InputSoundMode::systemwide);
    InputSoundPlayer::shared().preload();
    InputSoundPlayer::shared().syncForTesting();

    std::vector<double> latencies;
    std::vector<double> handling;
    for (auto _ : state) {
        // Made before the first press, so recording a press allocates nothing.
        std::vector<Steady::time_point> entered;
        entered.reserve(presses);
        handling.reserve(handling.size() + presses);
        {
            std::lock_guard guard(lock);
            left.clear();
            left.reserve(presses);
        }
        const int wakes = InputSoundPlayer::shared().wakesForTesting();
        std::thread tap([&] {
            std::mt19937 random(25);
            std::uniform_int_distribution<int> gap(15, 45);
            Platform::InputTap::Press press;
            for (int i = 0; i < presses; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
                const auto start = Steady::now();
                // Stamped as the display stamps its presses (milliseconds of its own clock).
                press.time = static_cast<quint32>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(start.time_since_epoch())
                        .count());
                sim.inputTap->feed(press);
                const auto handled = Steady::now();
                entered.push_back(start);
                handling.push_back(
                    std::chrono::duration<double, std::milli>(handled - start).count());
            }
        });
        tap.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::lock_guard guard(lock);
        for (size_t i = 0; i < std::min(entered.size(), left.size()); ++i)
            latencies.push_back(
                std::chrono::duration<double, std::milli>(left[i] - entered[i]).count());
        state.counters["sounded"] = static_cast<double>(left.size());
        // Only a press after the stream closed needs to wake the player's thread.
        state.counters["wakes"] =
            static_cast<double>(InputSoundPlayer::shared().wakesForTesting() - wakes);
    }
    state.counters["latency_median_ms"] = percentile(latencies, 0.5);
    state.counters["latency_p99_ms"] = percentile(latencies, 0.99);
    state.counters["handler_median_ms"] = percentile(handling, 0.5);
    state.counters["handler_p99_ms"] = percentile(handling, 0.99);
    state.counters["load_1min"] = loadAverage();
    settings.setKeyboardMode(InputSoundMode::off);
    InputSoundPlayer::shared().resetForTesting();
    Platform::uninstall();
}
BENCHMARK(KeyPressToFirstSample)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
