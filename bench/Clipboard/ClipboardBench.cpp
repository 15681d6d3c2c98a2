// The clipboard history at 10,000 pinned items (pinned, so retention keeps them all): recording
// one copy must stay under 1 ms, a search over all of them under 5 ms, opening the store at
// start-up under 200 ms, and holding 10,000 texts may grow the process by at most 30 MB (the
// "rssGrowthMB" counter). Offscreen, every platform service simulated, a scratch store.

#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardStore.h"
#include "Clipboard/FloatingClipboardView.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int itemCount = 10'000;

QString textOf(int i)
{
    return QStringLiteral("Copied line %1: the quick brown fox jumps over the lazy dog").arg(i);
}

// A store at `path` holding `itemCount` pinned texts.
void seed(const QString& path)
{
    auto store = ClipboardStore::open(path);
    QList<ClipItemPtr> items;
    items.reserve(itemCount);
    for (int i = 0; i < itemCount; ++i) {
        auto item = ClipItem::makeText(textOf(i));
        item->setStarred(true);
        items.append(item);
    }
    store->insert(items);
}

// Resident memory of the process in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

struct World {
    World()
    {
        sim = Platform::sim::installSimulations();
        sim.paths->setRoot(scratch.path());
        path = scratch.filePath(QStringLiteral("Clipboard.store"));
        seed(path);
    }
    Platform::sim::Installed sim{};
    QTemporaryDir scratch;
    QString path;
};

void RecordText(benchmark::State& state)
{
    World world;
    ClipboardModel model(ClipboardStore::open(world.path), world.sim.pasteboard->general());
    int i = 0;
    for (auto _ : state) {
        world.sim.clock->nowValue = world.sim.clock->nowValue.addSecs(1);
        model.recordClip(ClipPayload::text(QStringLiteral("new copy %1").arg(++i)), false);
    }
}
BENCHMARK(RecordText)->Unit(benchmark::kMillisecond);

void SearchAll(benchmark::State& state)
{
    World world;
    ClipboardModel model(ClipboardStore::open(world.path), world.sim.pasteboard->general());
    for (auto _ : state) {
        auto shown = FloatingClipboardView::filtered(model.items(), KavoListCategory::all,
                                                     QStringLiteral("line 9999:"));
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(SearchAll)->Unit(benchmark::kMillisecond);

void LoadAtStartup(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        auto store = ClipboardStore::open(world.path);
        benchmark::DoNotOptimize(store->items().size());
    }
}
BENCHMARK(LoadAtStartup)->Unit(benchmark::kMillisecond);

void MemoryForTenThousandTexts(benchmark::State& state)
{
    for (auto _ : state) {
        World world;
        const qint64 before = residentBytes();
        auto store = ClipboardStore::open(world.path);
        const qint64 after = residentBytes();
        benchmark::DoNotOptimize(store->items().size());
        state.counters["rssGrowthMB"] = double(after - before) / 1e6;
    }
}
BENCHMARK(MemoryForTenThousandTexts)->Iterations(1)->Unit(benchmark::kMillisecond);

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
