#include "ClipboardHistoryKit/ClipboardStorage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

std::optional<qint64> wholeNumber(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

} // namespace

ClipboardStorageLimits ClipboardStorageLimits::load(const QByteArray& stored)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(stored, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return defaults();
    const QJsonObject object = document.object();
    const auto capture = wholeNumber(object, "maxCaptureMB");
    const auto sync = wholeNumber(object, "maxSyncMB");
    const auto total = wholeNumber(object, "maxTotalMB");
    if (!capture || !sync || !total)
        return defaults();
    return {*capture, *sync, *total};
}

QByteArray ClipboardStorageLimits::save() const
{
    QJsonObject object{{QStringLiteral("maxCaptureMB"), double(maxCaptureMB)},
                       {QStringLiteral("maxSyncMB"), double(maxSyncMB)},
                       {QStringLiteral("maxTotalMB"), double(maxTotalMB)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

namespace ClipboardStoragePolicy {

Plan plan(const QList<ClipboardStoredItem>& items, qint64 countLimit, qint64 totalLimitBytes,
          bool enforceTotal)
{
    Plan result;
    QList<ClipboardStoredItem> unpinned;
    qint64 total = 0;
    for (const auto& item : items) {
        total += item.bytes;
        if (item.isPinned)
            result.pinnedBytes += item.bytes;
        else
            unpinned << item;
    }
    // Newest first; of equal times the later input counts as older.
    std::stable_sort(unpinned.begin(), unpinned.end(),
                     [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    qsizetype remaining = unpinned.size();
    while (remaining > 0 && (remaining > countLimit || (enforceTotal && total > totalLimitBytes))) {
        const auto& oldest = unpinned.at(remaining - 1);
        result.remove << oldest.id;
        total -= oldest.bytes;
        --remaining;
    }
    result.totalBytes = total;
    result.pinnedExceedTotal = result.pinnedBytes > totalLimitBytes;
    return result;
}

Activation activation(const QList<ClipboardStoredItem>& items, qint64 countLimit,
                      qint64 totalLimitBytes, bool alreadyActive)
{
    if (alreadyActive)
        return Activation::active();
    qint64 total = 0;
    for (const auto& item : items)
        total += item.bytes;
    return activation(plan(items, countLimit, totalLimitBytes, false),
                      plan(items, countLimit, totalLimitBytes, true), total);
}

Activation activation(const Plan& countOnly, const Plan& enforced, qint64 totalBytes)
{
    if (countOnly.remove.size() == enforced.remove.size())
        return Activation::active();
    return Activation::needsApproval(enforced.remove.size() - countOnly.remove.size(), totalBytes);
}

QString formatted(qint64 bytes)
{
    const QLocale c = QLocale::c();
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    if (std::abs(bytes) == 1)
        return QString::number(bytes) + QStringLiteral(" byte");
    if (std::abs(bytes) < 1000)
        return QString::number(bytes) + QStringLiteral(" bytes");
    struct Unit {
        double size;
        const char* name;
        int decimals;
    };
    static const Unit units[] = {{1e3, "KB", 0}, {1e6, "MB", 1}, {1e9, "GB", 2}, {1e12, "TB", 2}};
    const Unit* unit = &units[0];
    for (const auto& u : units) {
        if (std::abs(double(bytes)) >= u.size)
            unit = &u;
    }
    QString number = c.toString(double(bytes) / unit->size, 'f', unit->decimals);
    if (number.contains(u'.')) {
        while (number.endsWith(u'0'))
            number.chop(1);
        if (number.endsWith(u'.'))
            number.chop(1);
    }
    return number + u' ' + QLatin1String(unit->name);
}

} // namespace ClipboardStoragePolicy
