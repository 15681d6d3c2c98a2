#include "Clipboard/ClipboardDeletions.h"

#include "ClipboardHistoryKit/ClipValues.h"
#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "StoreKit/FeatureFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

std::optional<QJsonArray> entriesOf(const QByteArray& bytes)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonValue list = document.object().value(QLatin1String("deletions"));
    if (!list.isArray())
        return std::nullopt;
    return list.toArray();
}

} // namespace

ClipboardDeletions::ClipboardDeletions(QString path) : path_(std::move(path))
{
    const auto read = StoreKit::FeatureFile::read(path_);
    if (read.status == StoreKit::FeatureFile::ReadStatus::missing)
        return;
    const auto entries = read.status == StoreKit::FeatureFile::ReadStatus::loaded
                             ? entriesOf(read.bytes)
                             : std::nullopt;
    if (!entries) {
        forgotten_ = true;
        // Without it, copies deleted here may come back from the sync folder: said once.
        if (Platform::installed().log)
            Platform::log().warning(
                QStringLiteral("clipboard"),
                QStringLiteral("%1 %2: the deletions it held are forgotten, and it goes aside to "
                               "%1%3 at the next deletion")
                    .arg(fileName,
                         read.status == StoreKit::FeatureFile::ReadStatus::loaded
                             ? QStringLiteral("does not decode")
                             : QStringLiteral("cannot be read"),
                         QLatin1String(StoreKit::FeatureFile::unreadableSuffix)));
        return;
    }
    for (const QJsonValue& value : *entries) {
        const QJsonObject entry = value.toObject();
        const QUuid id = QUuid::fromString(entry.value(QLatin1String("id")).toString());
        const QJsonValue at = entry.value(QLatin1String("deletedAt"));
        if (id.isNull() || !at.isDouble())
            continue;
        deletedAt_.insert(id, ClipDates::dateTime(at.toDouble()));
    }
}

void ClipboardDeletions::record(const QList<QUuid>& ids, const QDateTime& now)
{
    if (ids.isEmpty())
        return;
    for (const QUuid& id : ids)
        deletedAt_.insert(id, now);
    trim(now);
    save();
}

QSet<QUuid> ClipboardDeletions::ids(const QDateTime& now) const
{
    QSet<QUuid> result;
    const QDateTime oldest = now.addDays(-keptDays);
    for (auto it = deletedAt_.cbegin(); it != deletedAt_.cend(); ++it) {
        if (it.value() >= oldest)
            result.insert(it.key());
    }
    return result;
}

void ClipboardDeletions::trim(const QDateTime& now)
{
    const QDateTime oldest = now.addDays(-keptDays);
    for (auto it = deletedAt_.begin(); it != deletedAt_.end();) {
        if (it.value() < oldest)
            it = deletedAt_.erase(it);
        else
            ++it;
    }
    if (deletedAt_.size() <= maximumCount)
        return;
    QList<std::pair<QDateTime, QUuid>> byAge;
    for (auto it = deletedAt_.cbegin(); it != deletedAt_.cend(); ++it)
        byAge.append({it.value(), it.key()});
    std::sort(byAge.begin(), byAge.end());
    for (qsizetype i = 0; i < byAge.size() - maximumCount; ++i)
        deletedAt_.remove(byAge.at(i).second);
}

void ClipboardDeletions::save() const
{
    QJsonArray entries;
    for (auto it = deletedAt_.cbegin(); it != deletedAt_.cend(); ++it) {
        entries.append(QJsonObject{{QStringLiteral("id"), it.key().toString(QUuid::WithoutBraces)},
                                   {QStringLiteral("deletedAt"), ClipDates::seconds(it.value())}});
    }
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("deletions"), entries}}).toJson();
    StoreKit::FeatureFile::write(path_, bytes,
                                 [](const QByteArray& old) { return entriesOf(old).has_value(); });
}
