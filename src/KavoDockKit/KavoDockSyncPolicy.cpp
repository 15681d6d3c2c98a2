#include "KavoDockKit/KavoDockSyncPolicy.h"

QString KavoDockSyncedKinds::rawValue(KavoDockSyncedKind kind)
{
    switch (kind) {
    case KavoDockSyncedKind::file:
        return QStringLiteral("file");
    case KavoDockSyncedKind::image:
        return QStringLiteral("image");
    case KavoDockSyncedKind::text:
        return QStringLiteral("text");
    }
    return {};
}

std::optional<KavoDockSyncedKind> KavoDockSyncedKinds::fromRawValue(const QString& raw)
{
    for (auto kind :
         {KavoDockSyncedKind::file, KavoDockSyncedKind::image, KavoDockSyncedKind::text})
        if (rawValue(kind) == raw)
            return kind;
    return std::nullopt;
}

QDateTime KavoDockSyncPolicy::expiresAt(const QDateTime& addedAt, int windowHours)
{
    return addedAt.addSecs(qint64(windowHours) * 3600);
}

bool KavoDockSyncPolicy::isExpired(const QDateTime& expiresAt, const QDateTime& now)
{
    return expiresAt <= now;
}

QStringList KavoDockSyncedStore::fileNames()
{
    const QString store = QLatin1String(storeName);
    return {store, store + QStringLiteral("-shm"), store + QStringLiteral("-wal")};
}

QStringList KavoDockSyncedStore::folderNames()
{
    return {QStringLiteral(".KavoDockSynced_SUPPORT"), QStringLiteral("KavoDockSynced_ckAssets")};
}
