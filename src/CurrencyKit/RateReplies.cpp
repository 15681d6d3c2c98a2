#include "CurrencyKit/RateReplies.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace CurrencyKit::RateReplies {

namespace {

std::optional<Reply> decode(const QByteArray& body, const char* baseKey, const char* ratesKey)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue base = object.value(QLatin1String(baseKey));
    const QJsonValue rates = object.value(QLatin1String(ratesKey));
    if (!base.isString() || !rates.isObject())
        return std::nullopt;
    Reply reply{base.toString(), {}};
    const QJsonObject table = rates.toObject();
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (!it.value().isDouble())
            return std::nullopt;
        reply.rates.insert(it.key(), it.value().toDouble());
    }
    return reply;
}

} // namespace

std::optional<Reply> decodeKeyless(const QByteArray& body)
{
    return decode(body, "base", "rates");
}

std::optional<Reply> decodeKeyed(const QByteArray& body)
{
    return decode(body, "base_code", "conversion_rates");
}

QSet<QString> missingCodes(const QStringList& needed, const RateTable& keyless)
{
    QSet<QString> missing(needed.begin(), needed.end());
    for (auto it = keyless.rates.begin(); it != keyless.rates.end(); ++it)
        missing.remove(it.key());
    missing.remove(keyless.base);
    return missing;
}

RateTable merged(const RateTable& keyless, const Reply& keyed, const QSet<QString>& missing,
                 const QDateTime& now)
{
    RateTable table{keyless.base, keyless.rates, now};
    for (const QString& code : missing) {
        const auto it = keyed.rates.constFind(code);
        if (it != keyed.rates.constEnd())
            table.rates.insert(code, *it);
    }
    return table;
}

std::optional<QString> validKey(const std::optional<QString>& value)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    for (const QChar c : *value) {
        if (c == u'/' || c == u'?' || c == u'#' || c.isSpace() || c.unicode() < 0x20)
            return std::nullopt;
    }
    return value;
}

} // namespace CurrencyKit::RateReplies
