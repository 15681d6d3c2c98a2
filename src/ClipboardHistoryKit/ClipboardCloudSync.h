#pragma once

// The clipboard's sync folder, for writer and reader alike: each device publishes one JSON file
// ("ClipboardSync/<device>.json") listing the items it shares and its history length; the
// bytes of images, GIFs and rich texts travel as assets in "ClipboardSync/Assets", named by
// the SHA-256 of their bytes, written once and checked against their name when read back.
// Stateless; any thread (the sync poller writes and reads off the main thread).

#include "ClipboardHistoryKit/ClipValues.h"
#include "ClipboardHistoryKit/ClipboardAsset.h"

#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncRecordIds.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class SyncStorage;
class SyncFileTracker;
enum class SyncPublishOutcome;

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
    // None when the file is not a JSON object or one of its own keys is missing or wrong (the
    // limit not one of ours). A record that does not read (a key missing or of the wrong type,
    // an id that is not a UUID, a kind that is not one of ours) is left out alone and counted
    // in `skipped`: one bad record never costs the device's others. Unknown keys are ignored.
    static std::optional<ClipboardSyncedState> decode(const QByteArray& bytes,
                                                      SkippedRecords* skipped = nullptr);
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
// Either folder is refused when it is a link (or not a real folder of this user): images
// copied here must never land wherever a link in the sync folder points. `refusal` says why.
std::optional<QString> directory(const SyncStorage& storage, QString* refusal = nullptr);
std::optional<QString> assetDirectory(const SyncStorage& storage, QString* refusal = nullptr);
// The "Assets" folder inside the clipboard's folder, made and checked as above.
std::optional<QString> assetDirectoryIn(const QString& folder, QString* refusal = nullptr);
void publish(const ClipboardSyncedState& state, const QString& deviceName,
             const SyncStorage& storage);
// True when the asset is there afterwards (also when only its placeholder is).
bool writeAssetIfNeeded(const QByteArray& bytes, const QString& name, const SyncStorage& storage);
// Assets above this size are not read at all: no device shares anything near it.
inline constexpr qint64 maximumAssetSize = 200'000'000;
AssetRead readAsset(const QString& name, const SyncStorage& storage);
QMap<QString, ClipboardSyncedState> readOtherDevices(const QString& excluding,
                                                     const SyncStorage& storage);

// The same work for a poller that keeps its folder at rest (see `SyncFileTracker`): publishes
// only a changed file; brings `peers` up to date with the peers' files that changed (their
// stamps bounded by `now`), true when any did; `paths` gets the peer files there are and
// `skipped` what their records that did not read were.
SyncPublishOutcome publish(const ClipboardSyncedState& state, const QString& deviceName,
                           const QString& folder, SyncFileTracker& files);
bool readChangedOtherDevices(const QString& excluding, const QString& folder,
                             SyncFileTracker& files, const QDateTime& now,
                             QMap<QString, ClipboardSyncedState>& peers,
                             QStringList* paths = nullptr, SkippedInPeers* skipped = nullptr);
// True when the asset is in `assets` afterwards (also when only its placeholder is).
bool writeAssetIfNeeded(const QByteArray& bytes, const QString& name, const QString& assets);
// True when `name` is one a device could have made and the asset (or its placeholder) is in
// `assets`.
bool hasAsset(const QString& name, const QString& assets);
// The rich records of this device's own file in `folder`, by id: what a run before this one
// published, so a start need not read and hash every picture again to name its asset. Empty
// when the file is not there or does not read.
QHash<QUuid, ClipboardCloudRichClip> publishedRichClips(const QString& deviceName,
                                                        const QString& folder);

// Reads assets from "Assets" and remembers each one that failed its content check by its
// stamp, so it is not read (nor hashed) again until it changes. One per poller, on its worker.
class AssetReader {
public:
    AssetRead read(const QString& name, const QString& assets);
    // How many assets were read whole (for tests).
    int reads() const { return reads_; }

private:
    QHash<QString, SyncFileStamp> failed_;
    int reads_ = 0;
};

} // namespace ClipboardCloudSync
