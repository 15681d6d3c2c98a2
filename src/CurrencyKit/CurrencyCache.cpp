#include "CurrencyKit/CurrencyCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace CurrencyKit {

namespace {

std::optional<QMap<QString, double>> ratesFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    QMap<QString, double> rates;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isDouble())
            return std::nullopt;
        rates.insert(it.key(), it.value().toDouble());
    }
    return rates;
}

std::optional<RateTable> tableFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue base = object.value(QStringLiteral("base"));
    const QJsonValue fetchedAt = object.value(QStringLiteral("fetchedAt"));
    const auto rates = ratesFrom(object.value(QStringLiteral("rates")));
    if (!base.isString() || !fetchedAt.isDouble() || !rates)
        return std::nullopt;
    const QDateTime date = ReferenceDate::dateTime(fetchedAt.toDouble());
    if (!date.isValid())
        return std::nullopt;
    return RateTable{base.toString(), *rates, date};
}

std::optional<PinnedPair> pairFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonValue from = value.toObject().value(QStringLiteral("from"));
    const QJsonValue to = value.toObject().value(QStringLiteral("to"));
    if (!from.isString() || !to.isString())
        return std::nullopt;
    return PinnedPair{from.toString(), to.toString()};
}

std::optional<QStringList> watchlistFrom(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList codes;
    for (const QJsonValue& code : value.toArray()) {
        if (!code.isString())
            return std::nullopt;
        codes.append(code.toString());
    }
    return codes;
}

} // namespace

namespace CurrencyCacheCodec {

QByteArray encode(const CurrencyCache& cache)
{
    QJsonObject object;
    if (cache.table) {
        QJsonObject rates;
        for (auto it = cache.table->rates.begin(); it != cache.table->rates.end(); ++it) {
            // JSON has no infinity or NaN; such a rate could not be used anyway.
            if (std::isfinite(it.value()))
                rates.insert(it.key(), it.value());
        }
        object.insert(QStringLiteral("table"),
                      QJsonObject{{QStringLiteral("base"), cache.table->base},
                                  {QStringLiteral("rates"), rates},
                                  {QStringLiteral("fetchedAt"),
                                   ReferenceDate::seconds(cache.table->fetchedAt)}});
    }
    if (cache.pinnedPair) {
        object.insert(QStringLiteral("pinnedPair"),
                      QJsonObject{{QStringLiteral("from"), cache.pinnedPair->from},
                                  {QStringLiteral("to"), cache.pinnedPair->to}});
    }
    object.insert(QStringLiteral("watchlist"),
                  QJsonArray::fromStringList(cache.watchlist.value_or(QStringList{})));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

DecodedCurrencyCache decode(const QByteArray& bytes)
{
    DecodedCurrencyCache result;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return result;
    const QJsonObject object = document.object();
    bool complete = true;
    const auto member = [&object, &complete](const char* key, auto decodeMember) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined())
            return decltype(decodeMember(value)){};
        auto decoded = decodeMember(value);
        if (!decoded)
            complete = false;
        return decoded;
    };
    result.cache.table = member("table", tableFrom);
    result.cache.pinnedPair = member("pinnedPair", pairFrom);
    result.cache.watchlist = member("watchlist", watchlistFrom);
    result.isComplete = complete;
    return result;
}

} // namespace CurrencyCacheCodec
} // namespace CurrencyKit
