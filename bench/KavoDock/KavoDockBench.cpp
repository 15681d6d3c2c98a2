// Benchmarks of the floating dock, offscreen over the simulations: from a change of the drag
// pasteboard's owner to the dock shown at the top right (budget: 50 ms median), one page of
// a strip of 500 cards scrolled and painted (budget: 16 ms), and a drop of 1,000, 10,000 and
// 50,000 files onto a dock that holds a selection, until the main loop is idle again (budget:
// 100 ms at 10,000; the curve should grow no faster than the number of files).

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

void DropOfFiles(benchmark::State& state)
{
    World world;
    const QDateTime now = QDateTime::currentDateTime();
    QList<KavoDockItem> dropped;
    for (int i = 0; i < state.range(0); ++i)
        dropped.append(KavoDockItem::file(
            QUrl::fromLocalFile(QStringLiteral("/tmp/bench/file-%1.txt").arg(i)), now));
    auto& dock = FloatingKavoDock::shared();
    const KavoDockItem held = KavoDockItem::fromText(QStringLiteral("held"), now);
    world.model->setItems({held});
    dock.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        world.model->setItems({held});
        dock.state().setSelection({held.id});
        dock.state().setSelectionAnchor(held.id);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        dock.deliverDrop(DropZone::dock, dropped);
        QCoreApplication::processEvents();
    }
    state.counters["files"] = double(state.range(0));
}
BENCHMARK(DropOfFiles)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Ctrl-A, Delete and Ctrl-Z over a dock of 1,000, 10,000 and 50,000 files, each step until the
// main loop is idle.
void SelectAllDeleteUndo(benchmark::State& state)
{
    World world;
    const QDateTime now = QDateTime::currentDateTime();
    QList<KavoDockItem> held;
    for (int i = 0; i < state.range(0); ++i)
        held.append(KavoDockItem::file(
            QUrl::fromLocalFile(QStringLiteral("/tmp/bench/file-%1.txt").arg(i)), now));
    auto& dock = FloatingKavoDock::shared();
    world.model->setItems(held);
    dock.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        dock.selectAll();
        QCoreApplication::processEvents();
        dock.removeSelection();
        QCoreApplication::processEvents();
        dock.undoRemoval();
        QCoreApplication::processEvents();
    }
    if (world.model->count() != state.range(0))
        state.SkipWithError("the undo did not bring every file back");
    state.counters["files"] = double(state.range(0));
}
BENCHMARK(SelectAllDeleteUndo)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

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
