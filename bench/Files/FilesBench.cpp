// Benchmarks of the folder index over a folder of 10,000 files of mixed kinds on the real disk
// with real inotify: a full listing from `rescan` until its result has applied (budget:
// 500 ms), with the longest stretch the main thread spent without turning its event loop as
// the "maxGapMs" counter (budget: 16 ms), and one file written into the followed folder until
// its merge has applied, counted as "merges" (expected: 1) and "fullScans" (expected: 0).

#include "Files/FolderIndex.h"
#include "Platform/linux/InotifyFolderEvents.h"
#include "Platform/linux/StatxFileMetadata.h"
#include "Platform/sim/Simulations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int fileCount = 10000;

QTemporaryDir& benchFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        static const char* const suffixes[] = {".pdf", ".png", ".mp4", ".txt", ".docx",
                                               ".zip", ".md",  ".jpg", ".csv", ".bin"};
        for (int i = 0; i < fileCount; ++i) {
            QFile f(dir.filePath(
                QStringLiteral("File %1%2").arg(i).arg(QLatin1String(suffixes[i % 10]))));
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
            f.write("x");
        }
        return true;
    }();
    Q_UNUSED(made);
    return dir;
}

void installServices()
{
    Platform::sim::installSimulations();
    Platform::Services s;
    s.fileMetadata = std::make_shared<Platform::linux_backend::StatxFileMetadata>();
    s.folderEvents = std::make_shared<Platform::linux_backend::InotifyFolderEvents>();
    Platform::install(std::move(s));
}

// Turns the event loop until `done`, noting the longest time between two turns.
template <typename Done> double runUntil(Done done, double& maxGapMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const auto now = clock.nsecsElapsed();
        maxGapMs = std::max(maxGapMs, (now - last) / 1e6);
        last = now;
        QThread::yieldCurrentThread();
    }
    return clock.nsecsElapsed() / 1e9;
}

FileSource source()
{
    return FileSource{QStringLiteral("Bench"), QUrl::fromLocalFile(benchFolder().path()),
                      FileSource::everything()};
}

void RescanTenThousandFiles(benchmark::State& state)
{
    installServices();
    FolderIndex index(source());
    double maxGapMs = 0;
    for (auto _ : state) {
        const int before = index.fullScans();
        QElapsedTimer clock;
        clock.start();
        index.rescan();
        runUntil([&] { return index.fullScans() > before; }, maxGapMs);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["entries"] = double(index.entries().size());
    state.counters["listingMs"] = index.lastScanSeconds() * 1000;
    state.counters["maxGapMs"] = maxGapMs;
}
BENCHMARK(RescanTenThousandFiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void OneChangedFileInTenThousand(benchmark::State& state)
{
    installServices();
    FolderIndex index(source());
    index.start();
    double maxGapMs = 0;
    runUntil([&] { return index.fullScans() == 1; }, maxGapMs);
    maxGapMs = 0;
    int n = 0;
    const int scans = index.fullScans();
    const int merges = index.incrementalUpdates();
    for (auto _ : state) {
        const int before = index.incrementalUpdates();
        const auto name = QStringLiteral("changed-%1.txt").arg(n++);
        QElapsedTimer clock;
        clock.start();
        // Written elsewhere and moved in: one event, as a saved download arrives.
        const auto staged = QDir::temp().filePath(name);
        {
            QFile f(staged);
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
            f.write("changed");
        }
        QFile::rename(staged, benchFolder().filePath(name));
        runUntil([&] { return index.incrementalUpdates() > before; }, maxGapMs);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        QFile::remove(benchFolder().filePath(name));
        runUntil([&] { return index.incrementalUpdates() > before + 1; }, maxGapMs);
    }
    state.counters["merges"] = double(index.incrementalUpdates() - merges) / double(2 * n);
    state.counters["fullScans"] = double(index.fullScans() - scans);
    state.counters["maxGapMs"] = maxGapMs;
}
BENCHMARK(OneChangedFileInTenThousand)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
