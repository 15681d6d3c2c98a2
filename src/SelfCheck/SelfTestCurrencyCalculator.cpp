// The currency converter's and the calculator's part of the model self-test: a fixed rate table
// (no network), the pinned pair and its icon text, the watchlist, key presses, angle unit,
// decimal places, the convert topics, the scientific flag, a new engine and both switches.

#include "Calculator/CalculatorModel.h"
#include "Calculator/ConvertTopic.h"
#include "Currency/CurrencyModel.h"
#include "CurrencyKit/RateTable.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "SelfCheck/SelfTest.h"

#include <cmath>

namespace SelfTest {

void testCurrency(Report& report, CurrencyModel& model)
{
    using CurrencyKit::CurrencyConversion::convert;
    CurrencyKit::RateTable table;
    table.base = QStringLiteral("USD");
    table.rates = {{QStringLiteral("EUR"), 0.9}, {QStringLiteral("GBP"), 0.75}};
    table.fetchedAt = Platform::clock().now();
    model.setTable(table);

    const auto converted = [&model](double amount, const char* from, const char* to) {
        const auto current = model.table();
        return current
                   ? convert(amount, QString::fromLatin1(from), QString::fromLatin1(to), *current)
                   : std::nullopt;
    };
    const auto there = converted(10, "USD", "EUR");
    report.check(QStringLiteral("a base-to-another conversion is correct"),
                 model.table() && there && *there == 9.0);
    const auto back = converted(9, "EUR", "USD");
    report.check(QStringLiteral("the reverse conversion is correct"),
                 model.table() && back && std::fabs(*back - 10) < 0.0001);
    report.check(QStringLiteral("an unknown currency returns nil instead of a wrong number"),
                 !converted(10, "USD", "XYZ"));

    model.setPinnedPair(CurrencyKit::PinnedPair{QStringLiteral("USD"), QStringLiteral("EUR")});
    const auto pinned = model.pinnedPair();
    report.check(QStringLiteral("pinning a pair is reflected in pinnedPair"),
                 pinned && pinned->from == QStringLiteral("USD") &&
                     pinned->to == QStringLiteral("EUR"));
    // The icon must say what the converter says for one unit of the pinned pair.
    const auto icon = CurrencyKit::CurrencyDisplay::iconText(model.pinnedPair(), model.table());
    const auto unit = converted(1, "USD", "EUR");
    const QString expected = unit ? QStringLiteral("1 USD = ") +
                                        CurrencyKit::CurrencyDisplay::amount(*unit) +
                                        QStringLiteral(" EUR")
                                  : QString();
    report.check(QStringLiteral("the icon text matches the pinned pair's rate"),
                 icon && unit && *icon == expected);

    const QStringList watchlist = model.watchlist();
    report.check(QStringLiteral("the default watchlist has no duplicates"),
                 QSet<QString>(watchlist.begin(), watchlist.end()).size() == watchlist.size());
    model.addToWatchlist(QStringLiteral("JPY"));
    report.check(QStringLiteral("adding a currency appends it once"),
                 model.watchlist().count(QStringLiteral("JPY")) == 1);
    model.addToWatchlist(QStringLiteral("JPY"));
    report.check(QStringLiteral("adding an already-present currency is a no-op"),
                 model.watchlist().count(QStringLiteral("JPY")) == 1);
    model.removeFromWatchlist(QStringLiteral("JPY"));
    report.check(QStringLiteral("removing a currency drops it"),
                 !model.watchlist().contains(QStringLiteral("JPY")));

    report.check(QStringLiteral("Currency defaults to enabled"), model.isEnabled());
    model.setEnabled(false);
    report.check(QStringLiteral("Currency's own Enabled toggle flips off"), !model.isEnabled());
    model.setEnabled(true);
    report.check(QStringLiteral("Currency's own Enabled toggle flips back on (never under "
                                "APP_STORE: no real network call)"),
                 model.isEnabled());
}

void testCalculator(Report& report, CalculatorModel& model)
{
    using K = CalculatorButton::Kind;
    for (const auto& key : {CalculatorButton::digit(4), CalculatorButton(K::add),
                            CalculatorButton::digit(5), CalculatorButton(K::equals)})
        model.press(key);
    report.check(QStringLiteral("pressing digits through the model updates the engine's display"),
                 model.engine().display() == QStringLiteral("9"));

    model.setAngleUnitEverywhere(CalculatorEngine::AngleUnit::radians);
    report.check(QStringLiteral("setting the angle unit is reflected on the engine"),
                 model.engine().angleUnit() == CalculatorEngine::AngleUnit::radians);
    model.setAngleUnitEverywhere(CalculatorEngine::AngleUnit::degrees);

    model.setDecimalPlaces(2);
    report.check(QStringLiteral("setting decimal places is reflected on the engine"),
                 model.engine().decimalPlaces() == 2);
    model.setDecimalPlaces(std::nullopt);

    const ConversionCategory weight(ConversionCategory::Kind::weight);
    model.chooseConvertTopic(ConvertTopic::unit(weight));
    report.check(QStringLiteral("switching convert topic resets From/To to that topic's defaults"),
                 model.convertFromID() == weight.defaultFromID() &&
                     model.convertToID() == weight.defaultToID());
    model.chooseConvertTopic(ConvertTopic::currency());
    report.check(QStringLiteral("switching to the currency topic resets From/To to currency codes"),
                 model.convertFromID() == QStringLiteral("USD") &&
                     model.convertToID() == QStringLiteral("EUR"));
    model.chooseConvertTopic(ConvertTopic::unit(ConversionCategory::Kind::length));

    model.setShowsScientific(true);
    report.check(QStringLiteral("the scientific toggle is a plain model flag"),
                 model.showsScientific());
    model.setShowsScientific(false);

    model.setEngineForTesting(CalculatorEngine());
    report.check(QStringLiteral("setEngineForTesting replaces the engine outright"),
                 model.engine().display() == QStringLiteral("0"));

    report.check(QStringLiteral("Calculator defaults to enabled"), model.isEnabled());
    model.setEnabled(false);
    report.check(QStringLiteral("Calculator's own Enabled toggle flips off"), !model.isEnabled());
    model.setEnabled(true);
    report.check(QStringLiteral("Calculator's own Enabled toggle flips back on"),
                 model.isEnabled());
}

} // namespace SelfTest
