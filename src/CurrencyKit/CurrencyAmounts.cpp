#include "CurrencyKit/CurrencyAmounts.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace CurrencyKit::CurrencyAmounts {

std::optional<double> parse(const QString& text)
{
    static const QRegularExpression decimal(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    // QString::toDouble reads the C form whatever the process or Qt default locale.
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok && !std::isinf(value))
        return std::nullopt;
    return value;
}

QString amountText(const QString& activeAmount, const QString& activeCode, const QString& code,
                   const std::optional<RateTable>& table)
{
    const auto amount = parse(activeAmount);
    if (!amount || !table)
        return {};
    const auto converted = CurrencyConversion::convert(*amount, activeCode, code, *table);
    if (!converted || !std::isfinite(*converted))
        return {};
    return CurrencyDisplay::amount(*converted);
}

std::optional<QString> rateText(const QString& activeCode, const QString& code,
                                const std::optional<RateTable>& table)
{
    if (!table)
        return std::nullopt;
    const auto converted = CurrencyConversion::convert(1.0, activeCode, code, *table);
    if (!converted || !std::isfinite(*converted))
        return std::nullopt;
    return QStringLiteral("1 ") + activeCode + QStringLiteral(" = ") +
           CurrencyDisplay::amount(*converted) + QLatin1Char(' ') + code;
}

std::optional<QString> refusedCopyReason(const QString& activeAmount, const QString& activeCode,
                                         const QString& code, const std::optional<RateTable>& table)
{
    if (activeAmount.isEmpty())
        return QStringLiteral("Nothing to copy");
    if (!parse(activeAmount))
        return QStringLiteral("Not a number");
    if (code == activeCode)
        return std::nullopt; // the amount itself, as typed
    if (!table)
        return QStringLiteral("No rates yet");
    if (!amountText(activeAmount, activeCode, code, table).isEmpty())
        return std::nullopt;
    const bool activeKnown = table->rate(activeCode).has_value();
    return QStringLiteral("No rate for ") + (activeKnown ? code : activeCode);
}

QString activatedAmount(const QString& shownText)
{
    return shownText.isEmpty() ? QStringLiteral("1") : shownText;
}

QString validActiveCode(const QString& activeCode, const QStringList& watchlist)
{
    if (watchlist.contains(activeCode))
        return activeCode;
    return watchlist.isEmpty() ? QStringLiteral("USD") : watchlist.first();
}

double cardAreaHeight(qsizetype count)
{
    const qsizetype n = std::min<qsizetype>(count, 6);
    if (n <= 0)
        return 0;
    return 62.0 * static_cast<double>(n) + 10.0 * static_cast<double>(n - 1);
}

} // namespace CurrencyKit::CurrencyAmounts
