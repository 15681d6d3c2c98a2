#pragma once

// Keeps the clipboard history in step across the user's machines while sync runs: in a tick at
// most every 5 s, when something changed here or in the folder, it publishes this device's
// shareable records (within the sync size limit) and history length as its file in "ClipboardSync",
// writes the bytes of images, GIFs and rich texts as assets, reads the other devices' files, adopts
// the newest history length, and imports the records new here that fit among the newest unpinned
// ones. Records this device deleted or cleared count as held, so no peer brings them back. Isolated
// runs never publish or import.
//
// At rest nothing ticks: a tick comes only for a local change, a notice of the folder's changes,
// a write still to be retried, or (where the system would not watch the folder) to compare the
// folder with the last look every 5 s. The file is written only when its content differs from
// what this device last wrote, and a peer's file is read only when its stamp moved. The file work
// of a tick (asset writes and reads included) runs on one worker thread; its result comes back to
// the main thread, where the import happens. An asset that failed its content check is not read
// again until it changes. Main thread only.

#include "Clipboard/ClipboardDeletions.h"
#include "Clipboard/ClipboardModel.h"
#include "ClipboardHistoryKit/ClipboardCloudSync.h"
#include "ClipboardHistoryKit/ClipboardSyncMerge.h"
#include "SyncFolderKit/SyncDriver.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class SyncStorage;

// The driver (ticks, generations, the folder's watch, the worker) is `SyncDriver`'s; this class
// is the clipboard's policy: the records and assets it publishes, the import.
class ClipboardSync final : public QObject, private SyncPolicy {
    Q_OBJECT
public:
    static constexpr int pollIntervalMilliseconds = 5000;
    static inline const QString logCategory = QStringLiteral("clipboard.sync");
    // What this device last published, so that a start with the same history finds its file
    // in the folder as it left it and publishes nothing: a digest of the records and the
    // file's stamp then.
    static inline const QString lastPublicationKey =
        QStringLiteral("clipboard.sync.lastPublication");

    // `deletionsPath` is the file of deleted ids ("ClipboardDeletions.json" in the data
    // directory). The storage defaults to the shared one.
    ClipboardSync(ClipboardModel* model, QString deviceName, QString deletionsPath,
                  QObject* parent = nullptr);
    ClipboardSync(ClipboardModel* model, QString deviceName, QString deletionsPath,
                  const SyncStorage& storage, QObject* parent = nullptr);
    ~ClipboardSync() override;

    const QString& deviceName() const { return deviceName_; }
    // Starts (or starts over) the ticks; the first comes 5 s later.
    void startSync();
    // No tick after this; a tick under way still imports.
    void stopSync() { driver_.stop(); }
    // Sync runs (ticks come when something changes).
    bool hasPollTimer() const { return driver_.isRunning(); }
    int timersStarted() const { return driver_.starts(); }
    // A tick is asked for and not yet run.
    bool hasTickPending() const { return driver_.isTickPending(); }
    bool isPolling() const { return driver_.isBusy(); }

    // One tick, as the timer runs it.
    void pollOnce() { driver_.tick(); }
    const QSet<QUuid>& declinedIDs() const { return declinedIDs_; }
    const ClipboardDeletions& deletions() const { return deletions_; }

    // Lets the worker finish and delivers its result (tests only).
    void waitForWorkForTesting() { driver_.waitForWorkForTesting(); }
    // The worker's file bookkeeping and asset reads (for tests and benches).
    const SyncFileTracker& files() const { return driver_.files(); }
    const ClipboardCloudSync::AssetReader& assetReader() const { return assetReader_; }
    // How many ticks handed the worker something to do.
    int passesStarted() const { return driver_.passesStarted(); }

signals:
    // A write of this device's file failed for lack of space.
    void storageFull();

private:
    bool canPass() override;
    std::function<SyncPassFound()> preparePass(const SyncPassPlan& plan) override;
    void say(const QString& line) override;
    void skippedWhileBusy() override;

    // What this device publishes: the state with its text records, and each rich record with
    // where its bytes are (memory, or its row of the history file). Finding its asset in the
    // folder, or reading, naming and writing its bytes, is the worker's.
    struct RichOut {
        ClipboardCloudRichClip clip;
        QByteArray bytes; // only while memory alone holds them
        qint64 rowId = 0;
        bool knownInFolder = false;
    };
    struct Publication {
        ClipboardSyncedState state;
        QList<RichOut> riches;
        QString storePath;
        QString lastPublication; // the stored marker
        // The history file's change stamp when the file is the whole history: what it
        // published is then known by it, without the records.
        std::optional<QString> storeStamp;
        // The records are the worker's to read from the file (not all of them are in memory),
        // with what it needs to know of this device's assets and the sync size limit.
        bool fromFile = false;
        QHash<QUuid, QString> assetNames;
        QSet<QString> writtenAssets;
        qint64 syncLimitBytes = 0;
    };
    // The merge base of the records in memory, and the rows of the history file that are not,
    // which a pass adds when a peer offers something.
    struct Base {
        ClipboardSyncMerge::MergeBase merge;
        ClipboardStore::Unread unread;
        QString storePath;
    };
    // What the worker learnt that the main thread takes over.
    struct WorkerFindings {
        QHash<QUuid, QString> assetNames;
        QSet<QString> written;
        QHash<QString, ClipboardCloudSync::AssetRead> assetReads;
        QString folder;          // the sync folder the pass read
        QString lastPublication; // the marker of what is in the folder now
    };

    // Main thread.
    Publication snapshotToPublish() const;
    Base mergeBase() const;
    // The whole merge base, the rows of the history file not in memory included.
    ClipboardSyncMerge::MergeBase wholeMergeBase() const;
    // Worker.
    SyncPassFound runPass(const std::optional<Publication>& publication, Base base,
                          const QSet<QUuid>& declined, const QString& device, const QDateTime& now);
    // The records to publish, read from the history file in one read; false when it could not
    // be read.
    bool readPublication(Publication& publication);
    Platform::Sqlite::Database* storeReader(const QString& storePath);
    SyncPublishOutcome publishAssetsAndState(Publication publication, const QString& device,
                                             const QString& folder, const QString& assets,
                                             WorkerFindings& findings);
    QHash<QString, ClipboardCloudSync::AssetReadOutcome>
    readAssetsForImport(const ClipboardSyncMerge::MergeBase& base, const QSet<QUuid>& declined,
                        const QString& assets, WorkerFindings& findings);
    // Built on the worker, run on the main thread.
    std::function<void(bool merge)> handBack(WorkerFindings findings, bool folderUsable);
    // The asset name of a rich record whose bytes the worker has not read: the one this
    // device's file gave it in an earlier run.
    QString publishedAssetName(const ClipboardCloudRichClip& clip, const QString& device,
                               const QString& folder);
    // A rich record's bytes from its row of the history file, on the worker's own connection.
    QByteArray storedBytes(const QString& storePath, const RichOut& rich);

    // Main thread.
    void importPulled(const QMap<QString, ClipboardSyncedState>& states,
                      const QHash<QString, ClipboardCloudSync::AssetRead>& assets);
    void adoptNewestHistoryLimit(const QMap<QString, ClipboardSyncedState>& states);
    ClipItemPtr richItem(const ClipboardCloudRichClip& rich,
                         const ClipboardCloudSync::AssetRead& read);
    ClipItemPtr textItem(const ClipboardCloudClip& clip);
    void insertImported(const QList<ClipItemPtr>& imported);

    QPointer<ClipboardModel> model_;
    QString deviceName_;
    const SyncStorage& storage_;
    ClipboardDeletions deletions_;
    QHash<QUuid, QString> assetNames_;
    // Assets the worker wrote or found in the folder.
    QSet<QString> writtenAssets_;
    QSet<QUuid> declinedIDs_;
    QSet<QString> corruptLogged_;

    // Worker side: touched only by the passes, which never overlap.
    ClipboardCloudSync::AssetReader assetReader_;
    QMap<QString, ClipboardSyncedState> peers_;
    SkippedInPeers skipped_; // the worker's, as peers_
    QHash<QString, ClipboardCloudSync::AssetReadOutcome> assetOutcomes_;
    std::optional<QHash<QUuid, ClipboardCloudRichClip>> ownRichClips_;
    QString storeReaderPath_;
    std::optional<Platform::Sqlite::Database> storeReader_;
    // Last: it ends first, waiting for a pass that still uses the members above.
    SyncDriver driver_{*this, pollIntervalMilliseconds, QStringLiteral("clipboard")};
};
