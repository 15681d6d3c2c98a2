// The clipboard history at 10,000 pinned items (pinned, so retention keeps them all): recording
// one copy must stay under 1 ms, a search over all of them under 5 ms, opening the store at
// start-up under 200 ms, and holding 10,000 texts may grow the process by at most 30 MB (the
// "heapGrowthMB" counter); `LoadAtStartup` prints the opening and the heap it holds at 1,000,
// 10,000 and 50,000 texts. In the floating clipboard shown over 1,000, 10,000 and 50,000 mixed
// items, one search key must cost at most 5 ms of search work (`SearchWork`) and at most 16 ms
// from the key to the repainted window (`KeyToRepaint`, and `SelectionStep` for Up and Down),
// one frame; `OpenWithClipboard` opens the window with a picture of about 5 MB on the clipboard
// against a short text. `RichCardOpen` opens it with a rich copy of 1,000, 10,000 and 50,000
// colour runs as the newest item, to its first paint, and `RichCardRepaint` paints it again
// with that card shown; `PictureCopy` records a copy of a picture of about 20 MB with the window
// shown, until the main loop is idle. Each should stay under 100 ms at 10,000 runs, growing no
// faster than the runs. Offscreen, every platform service simulated, a scratch store.

#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardStore.h"
#include "Clipboard/FloatingClipboardState.h"
#include "Clipboard/FloatingClipboardView.h"
#include "Clipboard/QuickPaste.h"
#include "Floating/Panels/FloatingSurface.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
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

// A store at `path` holding `count` pinned texts.
void seed(const QString& path, int count = itemCount)
{
    auto store = ClipboardStore::open(path);
    QList<ClipItemPtr> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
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
    explicit World(int count = itemCount)
    {
        sim = Platform::sim::installSimulations();
        sim.paths->setRoot(scratch.path());
        path = scratch.filePath(QStringLiteral("Clipboard.store"));
        seed(path, count);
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

// Opening the store at start-up, and what the heap holds for it afterwards ("heapMB"), at
// 1,000, 10,000 and 50,000 texts: the curve of what grows with the history.
void LoadAtStartup(benchmark::State& state)
{
    World world(int(state.range(0)));
    for (auto _ : state) {
        const qint64 heapBefore = heapInUse();
        auto store = ClipboardStore::open(world.path);
        state.counters["heapMB"] = double(heapInUse() - heapBefore) / 1e6;
        benchmark::DoNotOptimize(store->items().size());
    }
}
BENCHMARK(LoadAtStartup)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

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

// `count` items as days of copying leave them: mostly texts, some rich text, screenshots and
// GIFs, oldest first.
QList<ClipItemPtr> mixedItems(const QDateTime& start, int count)
{
    QImage screenshot(640, 400, QImage::Format_RGB32);
    screenshot.fill(QColor(0x3a, 0x6e, 0xa5));
    QPainter(&screenshot).fillRect(40, 40, 300, 200, Qt::white);
    const QByteArray png = encoded(screenshot, "PNG");
    // A one-pixel GIF.
    const QByteArray gif =
        QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs=");
    QList<ClipItemPtr> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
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
        // Pinned, so that retention keeps them all.
        item->setStarred(true);
        item->setCreatedAt(start.addSecs(60 * i));
        items.append(item);
    }
    return items;
}

// What the app hands the floating clipboard that costs time: the quick-paste labels, which
// compare the clipboard's content with the newest item.
FloatingClipboardServices services(const ClipboardModel& model)
{
    FloatingClipboardServices result;
    result.quickPasteLabels = [&model](const QList<ClipItemPtr>& items) {
        return QuickPaste::labels(items, model);
    };
    return result;
}

// The floating clipboard shown on an offscreen window over `count` mixed items.
struct ShownClipboard {
    explicit ShownClipboard(int count)
        : model(ClipboardStore::open(world.scratch.filePath(QStringLiteral("Mixed.store"))),
                world.sim.pasteboard->general()),
          view(model, clipboardState, services(model))
    {
        model.container().insert(mixedItems(world.sim.clock->nowValue.addSecs(-60 * count), count));
        view.show();
        QCoreApplication::processEvents();
        view.refreshNow();
        // The opening puts the cursor in the search field a moment later, selecting what it
        // holds; the keys come after it, as a user's do.
        QElapsedTimer opened;
        opened.start();
        while (opened.elapsed() < 3 * FloatingClipboardView::focusDelayMilliseconds)
            QCoreApplication::processEvents();
    }
    World world;
    ClipboardModel model;
    FloatingClipboardState clipboardState;
    FloatingClipboardView view;
};

// What is typed: a search narrowed one key at a time, then widened again by Backspace.
constexpr const char* typedSearch = "notes 9";

// One step of the typing: the key to send and the search it leaves.
struct Keystroke {
    int key;
    QString text;
    QString search;
};
QList<Keystroke> keystrokes()
{
    QList<Keystroke> keys;
    const QString word = QString::fromLatin1(typedSearch);
    for (int i = 1; i <= word.size(); ++i)
        keys.append({word[i - 1].toUpper().unicode(), QString(word[i - 1]), word.left(i)});
    for (int i = int(word.size()) - 1; i >= 0; --i)
        keys.append({Qt::Key_Backspace, QString(), word.left(i)});
    return keys;
}

// The search work of one key: the shown items are filtered anew and the cards brought up to
// date, without painting.
void SearchWork(benchmark::State& state)
{
    ShownClipboard shown(int(state.range(0)));
    const QList<Keystroke> keys = keystrokes();
    qsizetype step = 0;
    for (auto _ : state) {
        shown.clipboardState.setSearch(keys[step].search);
        shown.view.refreshNow();
        step = (step + 1) % keys.size();
    }
    state.counters["items"] = double(shown.model.items().size());
}
BENCHMARK(SearchWork)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

// One key typed into the search field of the shown window, to the window painted: the field
// takes the key, the cards follow on the next turn of the event loop and the window is painted
// at once, as the window system's update would run it. Up and Down move the selection the same
// way (`SelectionStep`).
void KeyToRepaint(benchmark::State& state)
{
    ShownClipboard shown(int(state.range(0)));
    QLineEdit* field = shown.view.searchField()->lineEdit();
    const QList<Keystroke> keys = keystrokes();
    qsizetype step = 0;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, keys[step].key, Qt::NoModifier, keys[step].text);
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::processEvents();
        shown.view.repaint();
        QCoreApplication::processEvents();
        step = (step + 1) % keys.size();
    }
    if (shown.view.searchField()->text() != keys[step == 0 ? keys.size() - 1 : step - 1].search)
        state.SkipWithError("the field did not take the keys");
}
BENCHMARK(KeyToRepaint)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

void SelectionStep(benchmark::State& state)
{
    ShownClipboard shown(int(state.range(0)));
    QLineEdit* field = shown.view.searchField()->lineEdit();
    int step = 0;
    for (auto _ : state) {
        // Down six times, then Up six times, through the cards of the first screen.
        QKeyEvent press(QEvent::KeyPress, step < 6 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::processEvents();
        shown.view.repaint();
        QCoreApplication::processEvents();
        step = (step + 1) % 12;
    }
}
BENCHMARK(SelectionStep)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A picture of about 5 MB that PNG cannot shrink: noise.
QByteArray largePng()
{
    QImage noise(1450, 1200, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    return encoded(noise, "PNG");
}

// Opening the floating clipboard, to its first paint, while the clipboard holds a picture of
// about 5 MB (the newest of 1,000 items, as the history records it) or, for comparison, a
// short text. The first opening decodes the picture's thumbnail ("firstOpenMs"); later ones
// find it cached, as the running app does.
void OpenWithClipboard(benchmark::State& state, bool picture)
{
    World world;
    ClipboardModel model(
        ClipboardStore::open(world.scratch.filePath(QStringLiteral("Mixed.store"))),
        world.sim.pasteboard->general());
    model.container().insert(mixedItems(world.sim.clock->nowValue.addSecs(-60'000), 1'000));
    auto& board = world.sim.pasteboard->general();
    const QByteArray png = picture ? largePng() : QByteArray();
    board.clearContents();
    if (picture)
        board.setData(png, Platform::PasteboardTypes::png);
    else
        board.setString(QStringLiteral("a short copy"));
    model.recordClip(picture ? ClipPayload::image(png)
                             : ClipPayload::text(QStringLiteral("a short copy")),
                     false);
    QCoreApplication::processEvents();
    FloatingClipboardState clipboardState;
    bool first = true;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto view = std::make_unique<FloatingClipboardView>(model, clipboardState, services(model));
        view->show();
        QCoreApplication::processEvents();
        view->repaint();
        if (first)
            state.counters["firstOpenMs"] = double(timer.nsecsElapsed()) / 1e6;
        first = false;
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["clipboardMB"] = double(png.size()) / 1e6;
}
BENCHMARK_CAPTURE(OpenWithClipboard, largePicture, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenWithClipboard, shortText, false)->Unit(benchmark::kMillisecond);

// A rich copy of `runs` words, each in a colour of its own from a table of as many colours.
QByteArray colourRuns(int runs)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}{\\colortbl;";
    for (int i = 0; i < runs; ++i)
        rtf += "\\red" + QByteArray::number(i % 256) + "\\green" +
               QByteArray::number((i / 256) % 256) + "\\blue" + QByteArray::number(i % 97) + ';';
    rtf += "}\\f0\\fs24 ";
    for (int i = 0; i < runs; ++i)
        rtf += "\\cf" + QByteArray::number(i + 1) + " word" + QByteArray::number(i) + ' ';
    rtf += '}';
    return rtf;
}

// The history of `ShownClipboard`'s mixed items with a rich copy of `runs` colour runs newest.
struct RichHistory {
    explicit RichHistory(int runs)
        : model(ClipboardStore::open(world.scratch.filePath(QStringLiteral("Rich.store"))),
                world.sim.pasteboard->general())
    {
        model.container().insert(mixedItems(world.sim.clock->nowValue.addSecs(-60'000), 100));
        const QByteArray rtf = colourRuns(runs);
        QString plain;
        for (int i = 0; i < runs; ++i)
            plain += QStringLiteral("word%1 ").arg(i);
        auto item = ClipItem::makeRichText(rtf, plain);
        item->setCreatedAt(world.sim.clock->nowValue);
        model.container().insert(QList<ClipItemPtr>{item});
        QCoreApplication::processEvents();
    }
    World world;
    ClipboardModel model;
    FloatingClipboardState clipboardState;
};

void RichCardOpen(benchmark::State& state)
{
    RichHistory history(int(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        // Another copy of the same runs each round, as a new copy would be: nothing cached.
        state.PauseTiming();
        RichHistory fresh(int(state.range(0)) + (++round % 2));
        state.ResumeTiming();
        auto view = std::make_unique<FloatingClipboardView>(fresh.model, fresh.clipboardState,
                                                            services(fresh.model));
        view->show();
        QCoreApplication::processEvents();
        view->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["runs"] = double(state.range(0));
}
BENCHMARK(RichCardOpen)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

void RichCardRepaint(benchmark::State& state)
{
    RichHistory history(int(state.range(0)));
    FloatingClipboardView view(history.model, history.clipboardState, services(history.model));
    view.show();
    QCoreApplication::processEvents();
    view.repaint();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        view.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["runs"] = double(state.range(0));
}
BENCHMARK(RichCardRepaint)->Arg(1'000)->Arg(10'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

// A picture of about 20 MB that PNG cannot shrink, a different one for each `variant`.
QByteArray hugePng(int variant)
{
    QImage noise(2900, 2400, QImage::Format_RGB32);
    quint32 seed = 54321u + quint32(variant);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    return encoded(noise, "PNG");
}

void PictureCopy(benchmark::State& state)
{
    RichHistory history(10);
    FloatingClipboardView view(history.model, history.clipboardState, services(history.model));
    view.show();
    QCoreApplication::processEvents();
    int round = 0;
    qsizetype size = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each copy new to the history.
        const QByteArray png = hugePng(++round);
        size = png.size();
        state.ResumeTiming();
        history.model.recordClip(ClipPayload::image(png), false);
        QCoreApplication::processEvents();
        view.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["pictureMB"] = double(size) / 1e6;
}
BENCHMARK(PictureCopy)->Iterations(5)->Unit(benchmark::kMillisecond);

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
