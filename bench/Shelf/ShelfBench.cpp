// Opening the Shelf panel must feel immediate: the first show with 40 shelved icons (which
// makes the panel and renders each app's icon once) under 100 ms, a reopen faster still (the
// panel and the icons are reused). Offscreen, every platform service simulated, 40 other apps'
// tray items in the simulated bar, data in a scratch folder.

#include "Floating/StatusItems/StatusItems.h"
#include "Platform/sim/Simulations.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/MenuBarController.h"
#include "Shelf/OrganizerModel.h"
#include "Shelf/ShelfIconCache.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int shelved = 40;

struct World {
    Platform::sim::Installed sim = Platform::sim::installSimulations();
    QTemporaryDir scratch;

    World()
    {
        sim.process->environment.insert(QStringLiteral("TOLVANE_VERIFY_DATA_DIR"), scratch.path());
        sim.bundle->identifierValue = QStringLiteral("com.varnoli.check");
        for (int i = 0; i < shelved; ++i) {
            Platform::MenuBarItemRecord item;
            item.id = QStringLiteral("app.%1").arg(i);
            item.title = QStringLiteral("App %1").arg(i);
            item.pixmap = QImage(64, 64, QImage::Format_ARGB32);
            item.pixmap.fill(QColor::fromHsv(i * 9, 200, 200));
            sim.menuBarItems->addItem(1000 + i, item);
        }
        auto& model = OrganizerModel::shared();
        model.rescan();
        for (int i = 0; i < shelved; ++i)
            model.setTier(Tier::hidden, {QStringLiteral("app.%1").arg(i), QStringLiteral("#0")});
    }
    ~World()
    {
        FloatingShelf::resetSharedForTesting();
        MenuBarController::resetSharedForTesting();
        OrganizerModel::resetSharedForTesting();
        StatusItems::resetSharedForTesting();
        Platform::uninstall();
    }
};

void ShelfFirstShow(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        state.PauseTiming();
        FloatingShelf::resetSharedForTesting();
        ShelfIconCache::shared().resetForTesting();
        state.ResumeTiming();
        FloatingShelf::shared().show(std::nullopt);
        QCoreApplication::processEvents();
        state.PauseTiming();
        FloatingShelf::shared().dismiss();
        state.ResumeTiming();
    }
}
BENCHMARK(ShelfFirstShow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void ShelfReopen(benchmark::State& state)
{
    World world;
    FloatingShelf::shared().show(std::nullopt);
    QCoreApplication::processEvents();
    FloatingShelf::shared().dismiss();
    for (auto _ : state) {
        FloatingShelf::shared().show(std::nullopt);
        QCoreApplication::processEvents();
        state.PauseTiming();
        FloatingShelf::shared().dismiss();
        state.ResumeTiming();
    }
    state.counters["renders"] = ShelfIconCache::shared().renders();
}
BENCHMARK(ShelfReopen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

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
