#pragma once

// The clipboard's sync folder, for writer and reader alike: each device publishes one JSON file
// ("ClipboardSync/<device>.json") listing the items it shares and its history length; the
// bytes of images, GIFs and rich texts travel as assets in "ClipboardSync/Assets", named by
// the SHA-256 of their bytes, written once and checked against their name when read back.
// Stateless; any thread (the sync poller writes and reads off the main thread).

#include "ClipboardHistoryKit/ClipValues.h"
#include "ClipboardHistoryKit/ClipboardAsset.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

class SyncStorage;

struct ClipboardCloudClip {
    QUuid id;
    QString text;
    QDateTime createdAt;
    bool operator==(const ClipboardCloudClip&) const = default;
};

struct ClipboardCloudRichClip {
    QUuid id;
    ClipboardRichKind kind = ClipboardRichKind::image;
    QString text;
    QDateTime createdAt;
    QString assetName;
    qint64 byteCount = 0;
    bool operator==(const ClipboardCloudRichClip&) const = default;
};

struct ClipboardSyncedState {
    QList<ClipboardCloudClip> clips;
    ClipboardHistoryLimit historyLimit = ClipboardHistoryLimits::defaultLimit;
    QDateTime historyLimitUpdatedAt;
    // Absent in files of writers that sync text only; the key is left out then.
    std::optional<QList<ClipboardCloudRichClip>> richClips;

    bool operator==(const ClipboardSyncedState&) const = default;

    QByteArray encoded() const;
    // None when a required key is missing or of the wrong type, an id is not a UUID, the limit
    // or a kind is not one of ours; keys we do not know are ignored.
    static std::optional<ClipboardSyncedState> decode(const QByteArray& bytes);
};

namespace ClipboardCloudSync {

inline const QString containerID = QStringLiteral("iCloud.com.varnoli.tolvane");
inline const QString folderName = QStringLiteral("ClipboardSync");
inline const QString selfTestJunkText = QStringLiteral("Original clipboard content");

enum class AssetReadOutcome { ready, downloading, missing, corrupt };
struct AssetRead {
    AssetReadOutcome outcome = AssetReadOutcome::missing;
    QByteArray bytes; // set when ready
};

// Every function takes the storage it works on (the app passes `SyncStorage::shared()`).
std::optional<QString> directory(const SyncStorage& storage);
std::optional<QString> assetDirectory(const SyncStorage& storage);
void publish(const ClipboardSyncedState& state, const QString& deviceName,
             const SyncStorage& storage);
// True when the asset is there afterwards (also when only its placeholder is).
bool writeAssetIfNeeded(const QByteArray& bytes, const QString& name, const SyncStorage& storage);
// Assets above this size are not read at all: no device shares anything near it.
inline constexpr qint64 maximumAssetSize = 200'000'000;
AssetRead readAsset(const QString& name, const SyncStorage& storage);
QMap<QString, ClipboardSyncedState> readOtherDevices(const QString& excluding,
                                                     const SyncStorage& storage);

} // namespace ClipboardCloudSync
