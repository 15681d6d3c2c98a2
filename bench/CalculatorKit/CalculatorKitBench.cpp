// Benchmarks of CalculatorKit, so that later changes to the engine or the parser can be
// compared: a long random key sequence (fixed seed) through the engine, and a large batch of
// pasted numbers of every shape the parser meets.

#include "CalculatorKit/CalculatorButton.h"
#include "CalculatorKit/CalculatorEngine.h"
#include "CalculatorKit/PastedNumber.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr std::uint32_t seed = 20240901;

// A key sequence weighted like real use: mostly digits, then operators and equals, with every
// other key mixed in. The same sequence on every run and machine (mt19937 is fully specified;
// the weights are applied with explicit modulo arithmetic, not a library distribution).
QList<CalculatorButton> randomKeys(int count)
{
    using K = CalculatorButton::Kind;
    std::mt19937 random(seed);
    const auto& plain = CalculatorButton::plainCases();
    const K operators[] = {K::add, K::subtract, K::multiply, K::divide, K::power};
    QList<CalculatorButton> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t r = random();
        const std::uint32_t bucket = r % 100;
        if (bucket < 55) {
            keys.append(CalculatorButton::digit(int((r / 100) % 10)));
        } else if (bucket < 60) {
            keys.append(CalculatorButton(K::decimal));
        } else if (bucket < 75) {
            keys.append(CalculatorButton(operators[(r / 100) % 5]));
        } else if (bucket < 85) {
            keys.append(CalculatorButton(K::equals));
        } else {
            keys.append(plain[(r / 100) % plain.size()]);
        }
    }
    return keys;
}

void engineRandomKeys(benchmark::State& state)
{
    const QList<CalculatorButton> keys = randomKeys(int(state.range(0)));
    for (auto _ : state) {
        CalculatorEngine engine;
        for (const CalculatorButton& key : keys) {
            engine.press(key);
        }
        benchmark::DoNotOptimize(engine.display().size());
        benchmark::DoNotOptimize(engine.tape().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(engineRandomKeys)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Pasted texts of the shapes the parser meets: prices, grouped and European figures,
// accounting negatives, Swiss and Indian grouping, exponents, and refused texts.
QStringList pastedTexts(int count)
{
    std::mt19937 random(seed);
    const QStringList shapes = {
        QStringLiteral("$%1,%2.%3"),       QStringLiteral("(%1,%2.%3)\n"),
        QStringLiteral("%1.%2,%3"),        QStringLiteral("- %1 %2,%3 \u20AC"),
        QStringLiteral("%1'%2'%3"),        QStringLiteral("%1,%2,%3"),
        QStringLiteral("%1%2.%3e-4"),      QStringLiteral("\u2212%1%2%3"),
        QStringLiteral("%1 apples %2.%3"), QStringLiteral("%1+%2=%3"),
    };
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString& shape = shapes[int(random() % std::uint32_t(shapes.size()))];
        texts.append(shape.arg(random() % 1000)
                         .arg(random() % 1000, 3, 10, QLatin1Char('0'))
                         .arg(random() % 100, 2, 10, QLatin1Char('0')));
    }
    return texts;
}

void parsePastedBatch(benchmark::State& state)
{
    const QStringList texts = pastedTexts(int(state.range(0)));
    std::int64_t accepted = 0;
    for (auto _ : state) {
        for (const QString& text : texts) {
            const auto result = PastedNumber::parse(text, QLatin1Char('.'));
            accepted += result.has_value();
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["accepted"] =
        benchmark::Counter(double(accepted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(parsePastedBatch)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Pasting each parsed number into an engine, as the calculator model does, summing ten at a
// time (a chain's text and undo snapshots grow with its length, by design).
void pasteIntoEngine(benchmark::State& state)
{
    QStringList canonical;
    for (const QString& text : pastedTexts(int(state.range(0)))) {
        if (const auto result = PastedNumber::parse(text, QLatin1Char(','))) {
            canonical.append(*result);
        }
    }
    for (auto _ : state) {
        CalculatorEngine engine;
        qsizetype index = 0;
        for (const QString& text : canonical) {
            engine.enterPasted(text);
            engine.press(CalculatorButton(++index % 10 == 0 ? CalculatorButton::Kind::equals
                                                            : CalculatorButton::Kind::add));
        }
        benchmark::DoNotOptimize(engine.display().size());
    }
    state.SetItemsProcessed(state.iterations() * canonical.size());
}
BENCHMARK(pasteIntoEngine)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
