// Benchmarks of Kavo Share over a share of 500 items (400 files, 100 texts) in a temporary
// folder: listing them all (budget: 50 ms), and what one refresh costs the main thread, with an
// unchanged share and with one whose whole list is new (budget: 2 ms; the listing itself runs
// on the pool and is not counted).

#include "KavoDock/KavoShareModel.h"
#include "Platform/sim/Simulations.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int itemCount = 500;

struct Share {
    Share()
    {
        sim = Platform::sim::installSimulations();
        const QString path = folder.path();
        store =
            std::make_unique<KavoShareStore>([path]() -> std::optional<QString> { return path; });
        const QString content = folder.filePath(QStringLiteral("content.bin"));
        QFile file(content);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(4096, 'c'));
        file.close();
        for (int i = 0; i < itemCount; ++i) {
            if (i % 5 == 4)
                store->addText(QStringLiteral("Note %1").arg(i), QStringLiteral("studio.local"));
            else
                store->addFile(content, i % 2 ? QStringLiteral("studio.local")
                                              : QStringLiteral("bench.local"));
        }
        // Every file of this computer is marked uploaded, as at rest.
        store->confirmUploads(QStringLiteral("bench.local"));
    }
    ~Share() { Platform::uninstall(); }

    Platform::sim::Installed sim{};
    QTemporaryDir folder;
    std::unique_ptr<KavoShareStore> store;
};

void ListOf500Items(benchmark::State& state)
{
    Share share;
    for (auto _ : state) {
        const QList<KavoShareRecord> records = share.store->list();
        if (records.size() != itemCount)
            state.SkipWithError("the share lost items");
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(ListOf500Items)->Unit(benchmark::kMillisecond);

// The main thread's part of a refresh: starting it, and taking its result when it comes back.
void RefreshMainThreadCostOf500(benchmark::State& state)
{
    const bool changed = state.range(0) != 0;
    Share share;
    KavoShareModel model(*share.store, QStringLiteral("bench.local"));
    model.start();
    KavoShareModel::waitForWorkForTesting();
    QCoreApplication::processEvents();
    if (model.items().size() != itemCount)
        state.SkipWithError("the share was not listed");
    QElapsedTimer clock;
    for (auto _ : state) {
        if (changed)
            model.setItems({});
        clock.start();
        model.refresh();
        qint64 spent = clock.nsecsElapsed();
        KavoShareModel::waitForWorkForTesting();
        clock.start();
        QCoreApplication::processEvents();
        spent += clock.nsecsElapsed();
        state.SetIterationTime(double(spent) / 1e9);
    }
    if (model.items().size() != itemCount)
        state.SkipWithError("the refresh lost items");
}
BENCHMARK(RefreshMainThreadCostOf500)
    ->ArgName("changed")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
