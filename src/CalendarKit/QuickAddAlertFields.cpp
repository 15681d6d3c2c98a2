#include "CalendarKit/QuickAddAlertFields.h"

#include <limits>

namespace CalendarKit::QuickAddAlertFields {

namespace {

constexpr qint64 largest = std::numeric_limits<qint64>::max();
constexpr qint64 smallest = std::numeric_limits<qint64>::min();

qint64 saturatedAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? largest : smallest;
    return sum;
}

qint64 saturatedTimes60(qint64 a)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, qint64(60), &product))
        return a > 0 ? largest : smallest;
    return product;
}

} // namespace

qint64 wholeNumber(const QString& text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    if (i == text.size())
        return 0;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text[j] < QLatin1Char('0') || text[j] > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

QString hoursText(qint64 minutes)
{
    return QString::number(minutes / 60);
}

QString minutesText(qint64 minutes)
{
    return QString::number(minutes % 60);
}

qint64 withHours(qint64 minutes, const QString& text)
{
    return saturatedAdd(saturatedTimes60(wholeNumber(text)), minutes % 60);
}

qint64 withMinutes(qint64 minutes, const QString& text)
{
    return saturatedAdd((minutes / 60) * 60, wholeNumber(text));
}

} // namespace CalendarKit::QuickAddAlertFields
