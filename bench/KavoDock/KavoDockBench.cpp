// Benchmarks of the floating dock, offscreen over the simulations: from a change of the drag
// pasteboard's owner to the dock shown at the top right (budget: 50 ms median), and one page of
// a strip of 500 cards scrolled and painted (budget: 16 ms).

#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/StatusItems/StatusItems.h"
#include "KavoDock/FloatingDockRoot.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

struct World {
    World()
    {
        sim = Platform::sim::installSimulations();
        sim.bundle->identifierValue = QStringLiteral("com.varnoli.tolvane");
        model = std::make_unique<KavoDockModel>();
        share = std::make_unique<KavoShareModel>(QStringLiteral("bench.local"));
        FloatingKavoDock::shared().resetForTesting();
        FloatingKavoDock::shared().start(model.get(), share.get());
    }
    ~World()
    {
        FloatingKavoDock::shared().resetForTesting();
        StatusItems::resetSharedForTesting();
        model.reset();
        share.reset();
        Platform::uninstall();
    }
    Platform::sim::Installed sim{};
    std::unique_ptr<KavoDockModel> model;
    std::unique_ptr<KavoShareModel> share;
};

void DragOwnerChangeToShownDock(benchmark::State& state)
{
    World world;
    auto& dock = FloatingKavoDock::shared();
    for (auto _ : state) {
        world.sim.pointer->buttons = Qt::LeftButton;
        world.sim.dragPasteboard->startDrag(QStringLiteral("x"),
                                            QStringList{QStringLiteral("text/uri-list")});
        while (!dock.isVisible())
            QCoreApplication::processEvents();
        state.PauseTiming();
        world.sim.pointer->buttons = Qt::NoButton;
        dock.trackDrag(false);
        dock.settleTick();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(DragOwnerChangeToShownDock)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

void ScrollAPageOf500Cards(benchmark::State& state)
{
    World world;
    const QDateTime now = QDateTime::currentDateTime();
    QList<KavoDockItem> items;
    for (int i = 0; i < 500; ++i)
        items.append(KavoDockItem::fromText(QStringLiteral("Card %1").arg(i), now));
    world.model->setItems(items);
    QCoreApplication::processEvents();
    auto& dock = FloatingKavoDock::shared();
    dock.show();
    QCoreApplication::processEvents();
    FloatingCarousel* carousel = dock.root()->carousel();
    QScrollBar* bar = carousel->strip()->horizontalScrollBar();
    const int page = carousel->strip()->viewport()->width();
    for (auto _ : state) {
        int next = bar->value() + page;
        if (next > bar->maximum())
            next = 0;
        bar->setValue(next);
        QCoreApplication::processEvents();
        dock.panel()->repaint();
    }
    state.counters["built"] = carousel->builtCount();
}
BENCHMARK(ScrollAPageOf500Cards)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
