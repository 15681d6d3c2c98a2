#pragma once

// One clip of the companion app's store, as a value: the facts a synced record carries, and
// its entry for the storage policy. The store that keeps these lives in the Clipboard folder
// (a Kit holds no database); this app never opens it.

#include "ClipboardHistoryKit/ClipboardAsset.h"
#include "ClipboardHistoryKit/ClipboardStorage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

class ClipMobileItem {
public:
    // Every field at its default: now, a fresh id, kind "text".
    ClipMobileItem();
    explicit ClipMobileItem(const QString& text);
    ClipMobileItem(ClipboardRichKind rich, const QByteArray& data, const QString& plainText,
                   const QString& assetName);

    QString text;
    bool isStarred = false;
    QDateTime createdAt;
    QUuid uuid;
    QString kindRaw = QStringLiteral("text");
    std::optional<QByteArray> assetData;
    std::optional<QString> assetName;

    std::optional<ClipboardRichKind> richKind() const
    {
        return ClipboardRichKinds::fromRawValue(kindRaw);
    }
    qint64 storedBytes() const { return assetData ? assetData->size() : text.toUtf8().size(); }
    ClipboardStoredItem storedItem() const { return {uuid, storedBytes(), isStarred, createdAt}; }
};
