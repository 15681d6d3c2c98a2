#include "SyncFolderKit/SyncRecordIds.h"

#include <QJsonObject>

namespace SyncRecordIds {

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QUuid> uuidFrom(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    // Canonical form only: 8-4-4-4-12 hexadecimal digits, no braces.
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

} // namespace SyncRecordIds

void SkippedRecords::add(const QJsonValue& record)
{
    ++count;
    if (const auto id = SyncRecordIds::uuidFrom(record.toObject().value(QLatin1String("id"))))
        ids.insert(*id);
}

void SkippedInPeers::take(const QString& device, const QString& path, const SkippedRecords& skipped)
{
    if (skipped.isEmpty()) {
        byDevice.remove(device);
        return;
    }
    byDevice.insert(device, skipped);
    fresh.append({path, skipped.count});
}

QString SkippedInPeers::misnamedLine(const QString& what, const QString& folder, int count)
{
    return count == 1 ? QStringLiteral("The %1 sync folder %2 holds a file whose name is not "
                                       "UTF-8; it can't be read")
                            .arg(what, folder)
                      : QStringLiteral("The %1 sync folder %2 holds %3 files whose names are not "
                                       "UTF-8; they can't be read")
                            .arg(what, folder)
                            .arg(count);
}

QString SkippedInPeers::misnamedNote(int count)
{
    if (count <= 0)
        return {};
    return count == 1 ? QStringLiteral("1 file in the sync folder can't be read: its name is not "
                                       "UTF-8.")
                      : QStringLiteral("%1 files in the sync folder can't be read: their names "
                                       "are not UTF-8.")
                            .arg(count);
}

QSet<QUuid> SkippedInPeers::ids() const
{
    QSet<QUuid> all;
    for (const SkippedRecords& skipped : byDevice)
        all += skipped.ids;
    return all;
}

QString SkippedInPeers::line(const QString& what, const QString& path, int count)
{
    return QStringLiteral("Skipped %1 unreadable record%2 of the %3 sync file %4; read the rest")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"), what, path);
}
