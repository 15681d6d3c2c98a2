#include "CurrencyKit/RateTable.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cmath>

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
    // The converted amount is a decimal (a typed amount times decimal rates) that binary
    // arithmetic leaves a hair off: 0.5 × 0.9215 is 0.46075 but 0.4607499999... in a double.
    // Its 15 significant digits are the decimal value; that is rounded half-up, so a half
    // cent never falls the wrong way.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    if (written.ec != std::errc())
        return {};
    QByteArray digits;
    for (const char* p = buffer; p < written.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits.append(*p);
    }
    const char* exponentText = std::find(buffer, written.ptr, 'e') + 1;
    int exponent = 0;
    std::from_chars(exponentText + (*exponentText == '+' ? 1 : 0), written.ptr, exponent);
    const bool zero = value == 0.0;
    const int places = !zero && exponent >= 0 ? 2 : 4;

    // digits[k] is worth 10^(exponent - k); the last one kept is worth 10^-places.
    const int kept = zero ? 0 : exponent + places + 1;
    QByteArray units; // the amount in units of 10^-places, as decimal digits
    if (kept >= digits.size()) {
        units = digits + QByteArray(kept - digits.size(), '0');
    } else {
        units = kept > 0 ? digits.left(kept) : QByteArray();
        if (kept >= 0 && digits[kept] >= '5') {
            int i = int(units.size()) - 1;
            for (; i >= 0 && units[i] == '9'; --i)
                units[i] = '0';
            if (i >= 0)
                units[i] = char(units[i] + 1);
            else
                units.prepend('1');
        }
    }
    if (units.size() <= places)
        units.prepend(QByteArray(places + 1 - units.size(), '0'));
    QString text = QString::fromLatin1(units);
    text.insert(text.size() - places, QLatin1Char('.'));
    if (std::signbit(value))
        text.prepend(QLatin1Char('-'));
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
