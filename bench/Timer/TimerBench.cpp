// The floating timer redraws four times a second while it shows. One tick (the refresh and
// the repaint of what it changed, with a running countdown focused) must stay under 4 ms
// median; a full paint of the whole view (fullPaint:1) is measured beside it. Offscreen,
// every platform service simulated, data in a scratch folder.

#include "Floating/Panels/FloatingSurface.h"
#include "Platform/sim/Simulations.h"
#include "Timer/FloatingTimerState.h"
#include "Timer/FloatingTimerView.h"
#include "Timer/TimerModel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void FloatingTimerRepaint(benchmark::State& state)
{
    auto sim = Platform::sim::installSimulations();
    QTemporaryDir scratch;
    sim.process->environment.insert(QStringLiteral("APP_STORE"), scratch.path());
    TimerModel model;
    model.startCountdown(QStringLiteral("Tea"), 300, std::nullopt);
    model.startStopwatch(QStringLiteral("Run"));
    FloatingTimerState& timerState = FloatingTimerState::shared();
    timerState.setFocusedID(model.sessions().first().id());
    timerState.setSetupExpanded(true);
    {
        FloatingTimerView view(model, timerState);
        view.resize(view.sizeHint());
        view.show();
        QCoreApplication::processEvents();
        const bool fullPaint = state.range(0) != 0;
        QImage canvas(view.size(), QImage::Format_ARGB32_Premultiplied);
        for (auto _ : state) {
            sim.clock->nowValue = sim.clock->nowValue.addMSecs(250);
            view.refresh();
            if (fullPaint) {
                QPainter painter(&canvas);
                view.render(&painter);
            } else {
                QCoreApplication::processEvents();
            }
        }
    }
    FloatingTimerState::resetSharedForTesting();
}
BENCHMARK(FloatingTimerRepaint)
    ->ArgName("fullPaint")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    limitPaintingThreads();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
