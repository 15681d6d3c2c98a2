// A typed key in the floating calculator: the key event through the panel's key handling, the
// model and every view that follows it (display, keypads, tape with a long history), and the
// repaint of what changed when the event loop runs. The median must stay under 16 ms, one
// frame. The list panel's skin is measured beside it (listPanel:1), and a full paint of the
// whole view on top of it (fullPaint:1). Offscreen, every platform service simulated, data in
// a scratch folder.

#include "Calculator/CalculatorListView.h"
#include "Calculator/CalculatorModel.h"
#include "Calculator/CalculatorPanelController.h"
#include "Calculator/FloatingCalculatorKeys.h"
#include "Calculator/FloatingCalculatorView.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void KeyPressToRepaint(benchmark::State& state)
{
    auto sim = Platform::sim::installSimulations();
    QTemporaryDir scratch;
    sim.process->environment.insert(QStringLiteral("APP_STORE"), scratch.path());
    CalculatorModel model;
    // A tape of 200 finished calculations, as after a long session.
    for (int i = 0; i < 200; ++i) {
        model.press(CalculatorButton::digit(i % 10));
        model.press(CalculatorButton(CalculatorButton::Kind::add));
        model.press(CalculatorButton::digit(7));
        model.press(CalculatorButton(CalculatorButton::Kind::equals));
    }
    const bool listPanel = state.range(0) != 0;
    const bool fullPaint = state.range(1) != 0;
    std::unique_ptr<QWidget> view;
    if (listPanel)
        view = std::make_unique<CalculatorListView>(model, nullptr, CalculatorListView::Hooks{});
    else
        view = std::make_unique<FloatingCalculatorView>(model, nullptr);
    view->resize(view->sizeHint().expandedTo(view->size()));
    view->show();
    QCoreApplication::processEvents();
    QImage canvas(view->size(), QImage::Format_ARGB32_Premultiplied);
    const char keys[] = "12+3=";
    int next = 0;
    for (auto _ : state) {
        const char c = keys[next++ % 5];
        QKeyEvent event(QEvent::KeyPress, c, Qt::NoModifier, 0, static_cast<quint32>(c), 0,
                        QString(QLatin1Char(c)));
        if (listPanel)
            CalculatorPanelController::shared().handleKey(event, model);
        else
            FloatingCalculatorKeys::handle(event, model);
        QCoreApplication::processEvents();
        if (fullPaint) {
            QPainter painter(&canvas);
            view->render(&painter);
        }
    }
}
BENCHMARK(KeyPressToRepaint)
    ->ArgNames({"listPanel", "fullPaint"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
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
