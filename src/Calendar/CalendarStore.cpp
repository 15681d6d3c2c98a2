#include "Calendar/CalendarStore.h"

#include "AppSupport/AppStoreOverride.h"
#include "StoreKit/FeatureFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

QString CalendarStore::url()
{
    return DataDirectory::directory() + QLatin1Char('/') + QLatin1String(fileName);
}

QByteArray CalendarCache::encoded() const
{
    QJsonObject object;
    if (enabledCalendarIDs) {
        QJsonArray ids;
        for (const QString& id : *enabledCalendarIDs)
            ids.append(id);
        object.insert(QStringLiteral("enabledCalendarIDs"), ids);
    }
    if (quickAddCalendarID)
        object.insert(QStringLiteral("quickAddCalendarID"), *quickAddCalendarID);
    if (quickAddAlertEnabled)
        object.insert(QStringLiteral("quickAddAlertEnabled"), *quickAddAlertEnabled);
    if (quickAddAlertMinutesBefore)
        object.insert(QStringLiteral("quickAddAlertMinutesBefore"),
                      double(*quickAddAlertMinutesBefore));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<CalendarCache> CalendarCache::decode(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    CalendarCache cache;
    const auto member = [&](const char* key) {
        const QJsonValue v = object.value(QLatin1String(key));
        return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
    };
    if (const QJsonValue v = member("enabledCalendarIDs"); !v.isNull()) {
        if (!v.isArray())
            return std::nullopt;
        QSet<QString> ids;
        for (const QJsonValue& id : v.toArray()) {
            if (!id.isString())
                return std::nullopt;
            ids.insert(id.toString());
        }
        cache.enabledCalendarIDs = ids;
    }
    if (const QJsonValue v = member("quickAddCalendarID"); !v.isNull()) {
        if (!v.isString())
            return std::nullopt;
        cache.quickAddCalendarID = v.toString();
    }
    if (const QJsonValue v = member("quickAddAlertEnabled"); !v.isNull()) {
        if (!v.isBool())
            return std::nullopt;
        cache.quickAddAlertEnabled = v.toBool();
    }
    if (const QJsonValue v = member("quickAddAlertMinutesBefore"); !v.isNull()) {
        // A whole number that fits: JSON numbers arrive as doubles.
        const double minutes = v.toDouble(std::nan(""));
        if (!v.isDouble() || !std::isfinite(minutes) || minutes != std::trunc(minutes) ||
            std::fabs(minutes) > 9.0e15)
            return std::nullopt;
        cache.quickAddAlertMinutesBefore = qint64(minutes);
    }
    return cache;
}

void CalendarCache::save(const CalendarCache& cache)
{
    StoreKit::FeatureFile::write(CalendarStore::url(), cache.encoded(),
                                 [](const QByteArray& b) { return decode(b).has_value(); });
}

std::optional<CalendarCache> CalendarCache::load()
{
    const auto read = StoreKit::FeatureFile::read(CalendarStore::url());
    if (read.status != StoreKit::FeatureFile::ReadStatus::loaded)
        return std::nullopt;
    return decode(read.bytes);
}
