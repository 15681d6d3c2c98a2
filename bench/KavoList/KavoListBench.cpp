// Snippets at 5,000 items: the lookup text expansion makes at each trigger must stay under
// 0.5 ms (it runs while the user types), and the part of a sync poll that runs on the main
// thread (the duplicate check, and the merge of another device's 5,000 records, a tenth of them
// newer) under 16 ms, one frame. Offscreen, every platform service simulated.

#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListStore.h"
#include "KavoListKit/KavoListRules.h"
#include "KavoListKit/KavoListSyncMerge.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int itemCount = 5'000;

QList<TextReplacement> makeItems()
{
    QList<TextReplacement> items;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    for (int i = 0; i < itemCount; ++i)
        items << TextReplacement::text(QStringLiteral("short%1").arg(i),
                                       QStringLiteral("Snippet number %1, a sentence or so").arg(i),
                                       at);
    return items;
}

void LookupOfATypedShortcut(benchmark::State& state)
{
    const QList<TextReplacement> items = makeItems();
    // The worst case: the last item, typed in other case.
    const QString typed = QStringLiteral("SHORT%1").arg(itemCount - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(KavoListRules::lookup(items, typed));
}
BENCHMARK(LookupOfATypedShortcut)->Unit(benchmark::kMicrosecond);

void PollMainThreadPart(benchmark::State& state)
{
    QList<TextReplacement> local = makeItems();
    QList<KavoListSyncedRecord> peer;
    for (int i = 0; i < itemCount; ++i) {
        auto record = KavoListSyncMerge::record(local[i]);
        if (i % 10 == 0)
            record.updatedAt = record.updatedAt.addSecs(5);
        peer << record;
    }
    const QMap<QString, QList<KavoListSyncedRecord>> devices{{QStringLiteral("peer"), peer}};
    for (auto _ : state) {
        QList<TextReplacement> items = local;
        benchmark::DoNotOptimize(KavoListSyncMerge::repairDuplicateIds(items));
        const auto plan = KavoListSyncMerge::plan(items, KavoListSyncMerge::winners(devices), {});
        for (const auto& [index, record] : plan.updates)
            KavoListSyncMerge::apply(record, items[index]);
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(PollMainThreadPart)->Unit(benchmark::kMillisecond);

void ApplyingAPollToTheStore(benchmark::State& state)
{
    QTemporaryDir scratch;
    auto store = KavoListStore::open(scratch.filePath(QStringLiteral("KavoList.store")));
    QList<TextReplacement> items = makeItems();
    store->insert(items);
    int round = 0;
    for (auto _ : state) {
        // A tenth of the items changed on another device.
        QList<TextReplacement> changed;
        for (int i = 0; i < itemCount; i += 10) {
            TextReplacement item = store->items()[i];
            item.phrase = QStringLiteral("edited %1").arg(++round);
            changed << item;
        }
        store->update(changed);
    }
}
BENCHMARK(ApplyingAPollToTheStore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Platform::sim::installSimulations();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
