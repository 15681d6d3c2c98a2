#include "CalendarKit/CalendarColor.h"

namespace CalendarKit::CalendarColor {

namespace {

std::optional<quint32> parseHex(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : text) {
        int digit = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            digit = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            digit = c.unicode() - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<quint64>(digit);
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<quint32>(value);
}

} // namespace

std::optional<Rgb> color(const std::optional<QString>& hex)
{
    if (!hex)
        return std::nullopt;
    QStringView text(*hex);
    while (!text.isEmpty() && text.front() == QLatin1Char('#'))
        text = text.mid(1);
    while (!text.isEmpty() && text.back() == QLatin1Char('#'))
        text.chop(1);
    if (text.isEmpty())
        return std::nullopt;
    const auto value = parseHex(text);
    if (!value)
        return std::nullopt;
    return Rgb{static_cast<int>((*value >> 16) & 0xFF), static_cast<int>((*value >> 8) & 0xFF),
               static_cast<int>(*value & 0xFF)};
}

} // namespace CalendarKit::CalendarColor
