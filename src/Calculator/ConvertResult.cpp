#include "Calculator/ConvertResult.h"

#include "ConversionKit/ConversionStatement.h"
#include "CurrencyKit/CurrencyAmounts.h"

#include <cmath>

namespace ConvertResult {

QString text(const QString& display, const ConvertTopic& topic, const QString& fromID,
             const QString& toID, const std::optional<CurrencyKit::RateTable>& table)
{
    const QString dash = QStringLiteral(u"\u2014");
    const auto amount = CurrencyKit::CurrencyAmounts::parse(display);
    if (!amount || !std::isfinite(*amount))
        return dash;
    if (topic.isCurrency()) {
        if (!table)
            return QStringLiteral(u"Fetching rates\u2026");
        const auto converted =
            CurrencyKit::CurrencyConversion::convert(*amount, fromID, toID, *table);
        if (!converted || !std::isfinite(*converted))
            return dash;
        return CurrencyKit::CurrencyDisplay::amount(*amount) + QLatin1Char(' ') + fromID +
               QStringLiteral(" = ") + CurrencyKit::CurrencyDisplay::amount(*converted) +
               QLatin1Char(' ') + toID;
    }
    const auto from = topic.category()->unit(fromID);
    const auto to = topic.category()->unit(toID);
    if (!from || !to)
        return dash;
    return ConversionStatement::text(*amount, *from, *to);
}

} // namespace ConvertResult
