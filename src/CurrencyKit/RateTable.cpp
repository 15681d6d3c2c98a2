#include "CurrencyKit/RateTable.h"

#include <QByteArray>

#include <cmath>
#include <cstdio>

namespace CurrencyKit {

std::optional<double> RateTable::rate(const QString& code) const
{
    if (code == base)
        return 1.0;
    const auto it = rates.constFind(code);
    if (it == rates.constEnd() || !std::isfinite(*it) || *it <= 0.0)
        return std::nullopt;
    return *it;
}

bool RateTable::isStale(const QDateTime& now, double maxAgeSeconds) const
{
    const double age = static_cast<double>(fetchedAt.msecsTo(now)) / 1000.0;
    return age > maxAgeSeconds;
}

namespace CurrencyConversion {

std::optional<double> convert(double amount, const QString& from, const QString& to,
                              const RateTable& table)
{
    const auto source = table.rate(from);
    if (!source)
        return std::nullopt;
    const auto target = table.rate(to);
    if (!target)
        return std::nullopt;
    return amount / *source * *target;
}

} // namespace CurrencyConversion

namespace CurrencyDisplay {

QString amount(double value)
{
    if (!std::isfinite(value))
        return {};
    // snprintf with a literal format: the "C" numeric locale is never changed by Tolvane,
    // and the decimal mark is checked below all the same.
    char buffer[400];
    const int written = std::fabs(value) >= 1.0
                            ? std::snprintf(buffer, sizeof buffer, "%.2f", value)
                            : std::snprintf(buffer, sizeof buffer, "%.4f", value);
    if (written <= 0 || written >= static_cast<int>(sizeof buffer))
        return {};
    QString text = QString::fromLatin1(buffer, written);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

std::optional<QString> iconText(const std::optional<PinnedPair>& pair,
                                const std::optional<RateTable>& table)
{
    if (!pair || !table)
        return std::nullopt;
    const auto from = table->rate(pair->from);
    const auto to = table->rate(pair->to);
    if (!from || !to)
        return std::nullopt;
    const double price = *to * (1.0 / *from);
    return QStringLiteral("1 ") + pair->from + QStringLiteral(" = ") + amount(price) +
           QLatin1Char(' ') + pair->to;
}

} // namespace CurrencyDisplay

namespace CacheFreshnessText {

QString relative(const QDateTime& date, const QDateTime& now)
{
    const qint64 seconds = date.secsTo(now);
    const qint64 magnitude = seconds < 0 ? -seconds : seconds;
    struct Unit {
        qint64 seconds;
        const char* name;
    };
    static constexpr Unit units[] = {
        {365 * 86400, "year"}, {30 * 86400, "month"}, {7 * 86400, "week"}, {86400, "day"},
        {3600, "hour"},        {60, "minute"},        {1, "second"},
    };
    qint64 count = 0;
    const char* name = "second";
    for (const Unit& unit : units) {
        if (magnitude >= unit.seconds) {
            count = magnitude / unit.seconds;
            name = unit.name;
            break;
        }
    }
    const QString phrase = QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(name) +
                           (count == 1 ? "" : "s");
    return seconds < 0 ? QStringLiteral("in ") + phrase : phrase + QStringLiteral(" ago");
}

QString text(const std::optional<RateTable>& table, const QDateTime& now)
{
    if (!table)
        return QStringLiteral("No rates yet.");
    return QStringLiteral("As of ") + relative(table->fetchedAt, now);
}

} // namespace CacheFreshnessText

namespace ReferenceDate {

double seconds(const QDateTime& dateTime)
{
    return static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0 - unixOffset;
}

QDateTime dateTime(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e13)
        return {};
    return QDateTime::fromMSecsSinceEpoch(std::llround((seconds + unixOffset) * 1000.0), Qt::UTC);
}

} // namespace ReferenceDate

} // namespace CurrencyKit
