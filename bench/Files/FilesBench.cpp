// Benchmarks of the folder index over a folder of 10,000 files of mixed kinds on the real disk
// with real inotify: a full listing from `rescan` until its result has applied (budget:
// 500 ms), with the longest stretch the main thread spent without turning its event loop as
// the "maxGapMs" counter (budget: 16 ms), and one file written into the followed folder until
// its merge has applied, counted as "merges" (expected: 1) and "fullScans" (expected: 0).
// Then the Desktop tool's view itself (offscreen) over a folder of 10,000 pictures: the folder
// indexed while the Images gallery is open, and the gallery of 10,000 opened from its capsule
// and paged through, each with the longest main-thread stretch as "maxGapMs" (budget: 16 ms).
// "maxGapCpuMs" is the main thread's own CPU time in that stretch: on a busy machine the clock
// also counts the time the thread waited for a core. Take every figure with the load average.

#include "Files/FloatingDesktopState.h"
#include "Files/FloatingDesktopView.h"
#include "Files/FolderIndex.h"
#include "Floating/Panels/FloatingCollectionLayout.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Platform/linux/files/InotifyFolderEvents.h"
#include "Platform/linux/files/StatxFileMetadata.h"
#include "Platform/linux/xdg/FreedesktopThumbnails.h"
#include "Platform/sim/Simulations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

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

// 10,000 small pictures, all in the Images category.
QTemporaryDir& pictureFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        for (int i = 0; i < fileCount; ++i) {
            QFile f(dir.filePath(QStringLiteral("Picture %1.png").arg(i)));
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
            f.write(png);
        }
        return true;
    }();
    Q_UNUSED(made);
    return dir;
}

void installServices()
{
    static QTemporaryDir thumbnailCache;
    Platform::sim::installSimulations();
    Platform::Services s;
    s.fileMetadata = std::make_shared<Platform::linux_backend::StatxFileMetadata>();
    s.folderEvents = std::make_shared<Platform::linux_backend::InotifyFolderEvents>();
    s.thumbnails = std::make_shared<Platform::linux_backend::FreedesktopThumbnails>(
        std::function<QString()>([] { return thumbnailCache.path(); }));
    Platform::install(std::move(s));
}

// The main thread's own CPU time, to tell its work from the time a busy machine kept it
// waiting for a core.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The longest turn of the event loop: what the main thread did before it could answer the
// next event, on the clock and in its own CPU time.
struct Gaps {
    double wallMs = 0;
    double cpuMs = 0;
    void count(benchmark::State& state) const
    {
        state.counters["maxGapMs"] = wallMs;
        state.counters["maxGapCpuMs"] = cpuMs;
    }
};

// Turns the event loop until `done`, noting the longest turn; the checks of `done` are the
// benchmark's own and stay out of it.
template <typename Done> double runUntil(Done done, Gaps& gaps)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const auto before = clock.nsecsElapsed();
        const double cpuBefore = threadCpuMs();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        gaps.wallMs = std::max(gaps.wallMs, (clock.nsecsElapsed() - before) / 1e6);
        gaps.cpuMs = std::max(gaps.cpuMs, threadCpuMs() - cpuBefore);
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
    Gaps gaps;
    for (auto _ : state) {
        const int before = index.fullScans();
        QElapsedTimer clock;
        clock.start();
        index.rescan();
        runUntil([&] { return index.fullScans() > before; }, gaps);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["entries"] = double(index.entries().size());
    state.counters["listingMs"] = index.lastScanSeconds() * 1000;
    gaps.count(state);
}
BENCHMARK(RescanTenThousandFiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void OneChangedFileInTenThousand(benchmark::State& state)
{
    installServices();
    FolderIndex index(source());
    index.start();
    Gaps gaps;
    runUntil([&] { return index.fullScans() == 1; }, gaps);
    gaps = {};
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
        runUntil([&] { return index.incrementalUpdates() > before; }, gaps);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        QFile::remove(benchFolder().filePath(name));
        runUntil([&] { return index.incrementalUpdates() > before + 1; }, gaps);
    }
    state.counters["merges"] = double(index.incrementalUpdates() - merges) / double(2 * n);
    state.counters["fullScans"] = double(index.fullScans() - scans);
    gaps.count(state);
}
BENCHMARK(OneChangedFileInTenThousand)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

// The Desktop tool's view as the panel shows it, over the folder of pictures.
struct ShownView {
    ShownView()
    {
        FloatingDesktopState::shared().useFolderForTesting(pictureFolder().path());
        view = std::make_unique<FloatingDesktopView>(FloatingDesktopState::shared(), layout);
        view->adjustSize();
        view->show();
    }
    ~ShownView()
    {
        auto& state = FloatingDesktopState::shared();
        if (state.selectedCategory())
            state.select(state.selectedCategory());
        view.reset();
        state.index().stop();
        FolderIndex::waitForBackgroundWorkForTesting();
        while (!Platform::linux_backend::FreedesktopThumbnails::idleForTesting())
            QThread::msleep(1);
        QCoreApplication::processEvents();
    }
    FloatingCarousel* carousel() const
    {
        return view->gallery() ? view->gallery()->carousel() : nullptr;
    }
    // Turns the event loop until the cards near view are built (when the gallery is open) and
    // their thumbnails are in.
    void settle(Gaps& gaps, bool open = true)
    {
        runUntil(
            [this, open] {
                return (!open || (carousel() && carousel()->builtCount() > 0)) &&
                       Platform::linux_backend::FreedesktopThumbnails::idleForTesting();
            },
            gaps);
        int turns = 0;
        runUntil([&turns] { return ++turns > 50; }, gaps);
    }

    FloatingCollectionLayout layout;
    std::unique_ptr<FloatingDesktopView> view;
};

// The folder indexed while the Images gallery is open: listing, applying and the gallery
// taking 10,000 cards.
void IndexTenThousandPicturesWithTheGalleryOpen(benchmark::State& state)
{
    installServices();
    Gaps gaps;
    auto& desktop = FloatingDesktopState::shared();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        ShownView shown;
        desktop.select(FileCategory::images);
        runUntil([&] { return desktop.index().fullScans() > 0; }, gaps);
        shown.settle(gaps);
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["cards"] = double(desktop.index().count(FileCategory::images));
        state.counters["builtCards"] = double(shown.carousel()->builtCount());
    }
    gaps.count(state);
}
BENCHMARK(IndexTenThousandPicturesWithTheGalleryOpen)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// The gallery of 10,000 pictures opened from its capsule once the folder is read, then paged
// through ten pages with the forward chevron.
void ShowACategoryOfTenThousand(benchmark::State& state)
{
    installServices();
    Gaps gaps;
    auto& desktop = FloatingDesktopState::shared();
    ShownView shown;
    runUntil([&] { return desktop.index().status() == FolderIndex::Status::ready; }, gaps);
    gaps = {};
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        desktop.select(FileCategory::images);
        shown.settle(gaps);
        for (int page = 0; page < 10; ++page) {
            if (auto* animation = shown.carousel()->pageAnimation())
                runUntil([&] { return shown.carousel()->pageAnimation() != animation; }, gaps);
            shown.carousel()->forwardChevron()->click();
            shown.settle(gaps);
        }
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
        state.counters["builtCards"] = double(shown.carousel()->builtCount());
        desktop.select(FileCategory::images); // closes the gallery again
        shown.settle(gaps, false);
    }
    gaps.count(state);
}
BENCHMARK(ShowACategoryOfTenThousand)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The views draw offscreen; the numbers are the main thread's own work.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
