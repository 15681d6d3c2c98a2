// The clipboard history at 10,000 pinned items (pinned, so retention keeps them all): recording
// one copy must stay under 1 ms, a search over all of them under 5 ms, opening the store at
// start-up under 200 ms, and holding 10,000 texts may grow the process by at most 30 MB (the
// "heapGrowthMB" counter). A keystroke in the floating clipboard's search field over 100 mixed
// items must update and repaint the cards in under 16 ms (median), one frame. Offscreen, every
// platform service simulated, a scratch store.

#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardStore.h"
#include "Clipboard/FloatingClipboardState.h"
#include "Clipboard/FloatingClipboardView.h"
#include "Floating/Look/FloatingSurface.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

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

// Bytes the allocator has handed out and not taken back.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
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
        // Resident memory barely moves when the store reuses pages the seeding freed, so the
        // heap in use is the figure to judge; both are reported.
        const qint64 rssBefore = residentBytes();
        const qint64 heapBefore = heapInUse();
        auto store = ClipboardStore::open(world.path);
        const qint64 heapAfter = heapInUse();
        const qint64 rssAfter = residentBytes();
        benchmark::DoNotOptimize(store->items().size());
        state.counters["rssGrowthMB"] = double(rssAfter - rssBefore) / 1e6;
        state.counters["heapGrowthMB"] = double(heapAfter - heapBefore) / 1e6;
    }
}
BENCHMARK(MemoryForTenThousandTexts)->Iterations(1)->Unit(benchmark::kMillisecond);

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// 100 items as a day of copying leaves them: mostly texts, some rich text, screenshots and
// GIFs, oldest first.
QList<ClipItemPtr> mixedItems(const QDateTime& start)
{
    QImage screenshot(640, 400, QImage::Format_RGB32);
    screenshot.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter(&screenshot).fillRect(40, 40, 300, 200, Qt::white);
    const QByteArray png = encoded(screenshot, "PNG");
    // A one-pixel GIF.
    const QByteArray gif =
        QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=");
    QList<ClipItemPtr> items;
    for (int i = 0; i < 100; ++i) {
        ClipItemPtr item;
        switch (i % 10) {
        case 3:
        case 7:
            item = ClipItem::makeRichText(
                QStringLiteral("{\\rtf1\\ansi {\\b Meeting notes %1}\\par agenda and "
                               "follow-ups for the week}")
                    .arg(i)
                    .toUtf8(),
                QStringLiteral("Meeting notes %1\nagenda and follow-ups for the week").arg(i));
            break;
        case 5:
            item = ClipItem::makeImage(png);
            break;
        case 9:
            item = ClipItem::makeGif(gif);
            break;
        default:
            item = ClipItem::makeText(textOf(i));
        }
        item->setCreatedAt(start.addSecs(60 * i));
        items.append(item);
    }
    return items;
}

// One key typed into the search field: the search changes, the cards are rebuilt on the next
// turn of the event loop and the window is painted. Keys alternate between a letter that
// narrows the history and Backspace that brings all 100 back.
void SearchKeystroke(benchmark::State& state)
{
    World world;
    ClipboardModel model(
        ClipboardStore::open(world.scratch.filePath(QStringLiteral("Mixed.store"))),
        world.sim.pasteboard->general());
    model.container().insert(mixedItems(world.sim.clock->nowValue.addSecs(-6000)));
    FloatingClipboardState clipboardState;
    FloatingClipboardView view(model, clipboardState, {});
    view.show();
    QCoreApplication::processEvents();
    view.refreshNow();
    QCoreApplication::processEvents();
    QLineEdit* field = view.searchField()->lineEdit();
    bool narrow = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, narrow ? Qt::Key_N : Qt::Key_Backspace, Qt::NoModifier,
                        narrow ? QStringLiteral("n") : QString());
        QCoreApplication::sendEvent(field, &press);
        narrow = !narrow;
        // The rebuild runs on the next turn; the window's paint then follows at once, as the
        // window system's update would run it.
        QCoreApplication::processEvents();
        view.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["cards"] = double(view.shown().size());
}
BENCHMARK(SearchKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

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
