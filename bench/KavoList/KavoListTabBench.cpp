// The Kavo List tab with 1,000, 10,000 and 50,000 snippets, offscreen over the simulations: its
// first opening (the view made, shown and laid out until the main loop is idle), a search
// keystroke, and a step of the keyboard selection far down the list. Each should stay under
// 100 ms at 10,000 items and grow no faster than the number of snippets.

#include "Floating/Pieces/FloatingSearchField.h"
#include "KavoList/FloatingKavoListState.h"
#include "KavoList/FloatingKavoListView.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListStore.h"
#include "Platform/sim/Simulations.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Snippets {
    explicit Snippets(int count)
    {
        store = KavoListStore::open(scratch.filePath(QStringLiteral("KavoList.store")));
        QList<TextReplacement> items;
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        for (int i = 0; i < count; ++i)
            items << TextReplacement::text(
                QStringLiteral("short%1").arg(i),
                QStringLiteral("Snippet number %1, a sentence or so").arg(i), at.addSecs(i));
        store->insert(items);
        model = std::make_unique<KavoListModel>(store.get(), nullptr);
        FloatingKavoListState::shared().setCategory(KavoListCategory::all);
        FloatingKavoListState::shared().setSearch(QString());
    }
    QTemporaryDir scratch;
    std::unique_ptr<KavoListStore> store;
    std::unique_ptr<KavoListModel> model;
};

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void FirstOpening(benchmark::State& state)
{
    Snippets snippets(int(state.range(0)));
    for (auto _ : state) {
        auto view = std::make_unique<FloatingKavoListView>(
            *snippets.model, FloatingKavoListState::shared(), FloatingKavoListServices{});
        view->show();
        settle();
        state.PauseTiming();
        view.reset();
        settle();
        state.ResumeTiming();
    }
    state.counters["snippets"] = double(state.range(0));
}
BENCHMARK(FirstOpening)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void SearchKeystroke(benchmark::State& state)
{
    Snippets snippets(int(state.range(0)));
    FloatingKavoListView view(*snippets.model, FloatingKavoListState::shared(), {});
    view.show();
    settle();
    // "Snippet" matches every item, "Snippet 1" a tenth of them: each step changes the list.
    bool narrow = false;
    for (auto _ : state) {
        narrow = !narrow;
        FloatingKavoListState::shared().setSearch(narrow ? QStringLiteral("number 1")
                                                         : QStringLiteral("number"));
        settle();
    }
    FloatingKavoListState::shared().setSearch(QString());
    state.counters["snippets"] = double(state.range(0));
}
BENCHMARK(SearchKeystroke)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void SelectionStep(benchmark::State& state)
{
    Snippets snippets(int(state.range(0)));
    FloatingKavoListView view(*snippets.model, FloatingKavoListState::shared(), {});
    view.show();
    settle();
    for (int i = 0; i < 200; ++i)
        view.moveSelection(1);
    settle();
    int step = 1;
    for (auto _ : state) {
        step = -step;
        view.moveSelection(step);
        settle();
    }
    state.counters["snippets"] = double(state.range(0));
}
BENCHMARK(SelectionStep)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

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
