#pragma once

// The history store "Clipboard.store": one SQLite file (WAL, schema version 1) in the data
// directory, whose rows the store keeps in memory newest first; image and rich-text bytes are
// read from the file when a record asks for them. Every change is written at once.
//
// Opening reads only the newest rows, so a history of years shows at once and costs no more
// memory than a short one. The older ones stay in the file until something needs the whole
// list: then a thread of the store's own reads them, on a connection of its own, in batches
// that join the list on the main thread. `items()` starts that read and waits for it (a search
// must see the whole history); `readRest` only starts it. Until then `newest` reads further
// pages itself, `count` counts the file, the retention plan is worked out by the file, and a
// record the file holds is brought into memory alone when a change needs it (a bump, a
// removal). Every change made meanwhile is written at once as ever, so the file and the
// records in memory together are the history.
//
// Opening never stops the app: a file SQLite calls corrupt or not a database is moved aside
// with its -wal and -shm files to "Clipboard.store.damaged-<n>" and a fresh store is made;
// any other failure (busy, read-only, a newer schema, no folder) leaves the file alone and the
// history runs in memory until the file can be opened: it is tried again with every change
// and on a timer, and once it opens, the copies kept in memory are written into it beside the
// records it held, so a disk that was full at launch loses nothing of the run. Each case
// writes one log line.
//
// A write that fails later (a full disk) loses nothing: the change stays in memory marked
// unsaved and is written again with the next change, on a timer that starts a second after the
// failure and waits twice as long each time up to half a minute, and at quit. So a disk that
// has room again gets the copies within seconds, and a quit before that still writes them. The
// first failure of a run of them writes one log line (never the content) and emits
// `saveFailed`; `savingChanged` tells when changes start and stop waiting.
//
// A record with a megabyte or more of bytes (a screenshot) is written by a thread of the store's
// own, on a connection of its own, so the window takes the copy at once: the record is in the
// history, its bytes held in memory, from the moment it is inserted. Until that write is done
// every other change waits in memory, as after a failure but unsaid, and then follows in the
// order the retry keeps; a failed write of the bytes is kept and tried again like any other,
// also on that thread. Quitting waits for it.
//
// Made once at launch by the app model and owned by `ClipboardModel`. Main thread only.

#include "AppSupport/DataDirectoryStore.h"
#include "Clipboard/ClipItem.h"
#include "ClipboardHistoryKit/ClipboardStorage.h"
#include "FileKit/KeptWrite.h"
#include "Platform/Sqlite.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

class ClipboardStore : public QObject, public DataDirectoryStore<ClipboardStore> {
    Q_OBJECT
public:
    static inline const QString fileName = QStringLiteral("Clipboard.store");
    static constexpr int schemaVersion = 1;

    enum class Column { imageData, richTextData };
    enum class OpenOutcome { opened, replacedDamaged, inMemory };

    static std::unique_ptr<ClipboardStore> open(const QString& path);
    ~ClipboardStore() override;

    OpenOutcome openOutcome() const { return outcome_; }
    // The file the history is kept in; empty while it runs in memory.
    QString path() const { return database_ ? path_ : QString(); }
    bool isPersistent() const { return persistent_; }
    // Where a damaged file went, when it did.
    const QString& damagedPath() const { return damagedPath_; }

    // Every record, newest first (later inserts first on equal times); waits for the records
    // still being read.
    const QList<ClipItemPtr>& items() const;
    // The newest records; waits only when fewer than `count` are read so far.
    QList<ClipItemPtr> newest(int count) const;
    // How many records the history holds, those not read yet included.
    qsizetype count() const { return items_.size() + unread_; }
    ClipItemPtr itemWithUuid(const QUuid& uuid) const;

    // How many rows opening reads itself, and how many the reading thread hands over at once.
    static constexpr int firstRows = 300;
    static constexpr int batchRows = 2'000;
    // True once every row of the file is in memory.
    bool isRead() const { return !reading_; }
    // Starts reading the rows not in memory yet on the store's thread; `allRead` tells when
    // they are in. Nothing when they are.
    void readRest();
    // True while that read is under way.
    bool isReadingRest() const { return reading_ && readerStarted_; }
    // Takes in the rows still to be read, waiting for them (tests, and whoever needs them all).
    void finishReading();
    // The records in memory, newest first: every record once `isRead`, else the newest ones
    // and those this run touched.
    const QList<ClipItemPtr>& loaded() const { return items_; }
    // The records with these ids, those in memory and those brought in from the file (tests
    // and retention, which knows the ids from the file's plan).
    QList<ClipItemPtr> recordsWithUuids(const QList<QUuid>& ids);
    // The newest record of one of `kinds` (of `storedBytes` when given) among those not in
    // memory for which `matches` holds, brought into memory; none when every row is read or
    // the read of the rest is under way (the rows are then the reader's to bring).
    ClipItemPtr firstInFile(const QList<ClipKind>& kinds, std::optional<qint64> storedBytes,
                            const std::function<bool(const ClipItem&)>& matches);
    // The rows of the file not in memory, as a connection of its own reads them: older than
    // the last one read in order, and none this run touched (those are in memory).
    struct Unread {
        bool any = false;
        double createdAt = 0;
        qint64 rowId = 0;
        QSet<qint64> skipped;
    };
    Unread unread() const;
    // Each row of `unread` in `database`: its id, date and pin. False when the file could not
    // be read through.
    static bool forEachUnread(
        Platform::Sqlite::Database& database, const Unread& unread,
        const std::function<void(const QUuid& id, const QDateTime& createdAt, bool pinned)>& row);
    // The same on the store's own connection.
    bool forEachUnread(
        const Unread& unread,
        const std::function<void(const QUuid& id, const QDateTime& createdAt, bool pinned)>& row);
    // Changes whenever a row of the file is written, by whichever program writes it (a
    // trigger keeps it): with the file's own id, so a file made anew never repeats an earlier
    // one. None while the file is not the whole history (as `planInFile`) or has no stamp.
    std::optional<QString> changeStamp();
    static std::optional<QString> changeStampIn(Platform::Sqlite::Database& database);
    // How many records of each kind the history holds, without reading them; none as
    // `planInFile`.
    std::optional<QMap<ClipKind, qsizetype>> kindCounts();

    // The storage policy's plan for the whole history, worked out by the file without reading
    // the records into memory: the same records, in the same order, as the policy over
    // `items()`. None when the file is not the whole history (no file, or changes not written
    // yet); the caller then asks the policy.
    std::optional<ClipboardStoragePolicy::Plan>
    planInFile(qint64 countLimit, qint64 totalLimitBytes, bool enforceTotal);
    // The size of every record in the file, pinned ones included; none as above.
    std::optional<qint64> bytesInFile();
    // What the storage limit's approval weighs, from one pass over the file: the plans without
    // and with the total enforced, and the size of every record. None as above.
    struct StorageInFile {
        ClipboardStoragePolicy::Plan countOnly;
        ClipboardStoragePolicy::Plan enforced;
        qint64 bytes = 0;
    };
    std::optional<StorageInFile> storageInFile(qint64 countLimit, qint64 totalLimitBytes);

    void insert(const ClipItemPtr& item);
    void insert(const QList<ClipItemPtr>& items);
    void remove(const ClipItemPtr& item);
    void remove(const QList<ClipItemPtr>& items);

    std::optional<QByteArray> readBytes(qint64 rowId, Column column);

    // True while some change is only in memory because its write failed, or because the
    // file could not be opened yet.
    bool hasUnsavedChanges() const;
    // True while the history runs in memory because its file could not be opened at launch,
    // and the file is tried again.
    bool isWaitingForFile() const { return !pendingPath_.isEmpty(); }
    // Writes the unsaved changes again; true when none is left.
    bool retryUnsaved();
    // The try set for changes that wait (FileKit's rule for a failed save).
    const FileKit::SaveRetry& retryTimer() const { return retry_; }
    // How many copies made this run are only in memory.
    int unsavedCopies() const;
    // True while changes wait because the disk is full (as opposed to a file that can't be
    // written for another reason).
    bool isWaitingForRoom() const { return (failing_ || isWaitingForFile()) && lastFailureFull_; }
    // True while changes are kept because a write failed or the file is not open yet (not while
    // they only wait for a write of big bytes under way).
    bool isKeepingUnsaved() const
    {
        return (failing_ || isWaitingForFile()) && hasUnsavedChanges();
    }
    // Records of at least this many bytes are written off the main thread.
    static constexpr qint64 backgroundBytes = 1'000'000;
    // True while such a write is under way.
    bool isWritingInBackground() const { return !background_.isEmpty(); }
    // Waits for the writes under way and takes their outcome in (tests, quit).
    void finishBackgroundWrites();

signals:
    // Records came, went, or changed a field.
    void itemsChanged();
    // Every row of the file is in memory now.
    void allRead();
    // A write failed after the last one that succeeded (once per run of failures).
    void saveFailed();
    // The file that could not be opened at launch is open now, with the records it held and
    // the ones made meanwhile.
    void fileOpened();
    // Changes began or stopped waiting to be written, or more of them wait.
    void savingChanged();

private:
    friend class DataDirectoryStore<ClipboardStore>;
    friend class ClipItem;
    explicit ClipboardStore(std::optional<Platform::Sqlite::Database> database);
    static std::unique_ptr<ClipboardStore> openAt(const QString& path, bool mayReplaceDamaged,
                                                  bool quiet = false, bool whole = false);
    bool openPendingFile();
    // Where a read of the rows stopped: the last row's stamp as stored, and its id.
    struct Cursor {
        double createdAt = 0;
        qint64 rowId = 0;
    };
    // Up to `limit` rows older than `after` (from the newest when none), newest first.
    static std::optional<Platform::Sqlite::Statement>
    selectRows(Platform::Sqlite::Database& database, const std::optional<Cursor>& after, int limit,
               Platform::Sqlite::Error* error);
    static ClipItemPtr rowItem(const Platform::Sqlite::Statement& select, Cursor& at);
    static std::optional<Platform::Sqlite::Error>
    readRows(Platform::Sqlite::Database& database, const std::optional<Cursor>& after, int limit,
             QList<ClipItemPtr>& rows, std::optional<Cursor>& last, int* stepped = nullptr);
    static std::optional<Platform::Sqlite::Error> prepare(Platform::Sqlite::Database& database,
                                                          QList<ClipItemPtr>& rows, int limit,
                                                          std::optional<Cursor>& last,
                                                          qsizetype& unread);
    // The counts and sizes the storage policy starts from, summed by the file.
    struct SumsInFile {
        qint64 pinnedBytes = 0;
        qint64 unpinned = 0;
        qint64 total = 0;
    };
    std::optional<SumsInFile> sumsInFile();
    // Makes the change stamp and the sums a file keeps, where they are missing.
    static void keepStamps(Platform::Sqlite::Database& database);
    std::optional<ClipboardStoragePolicy::Plan> walkInFile(const SumsInFile& sums,
                                                           qint64 countLimit,
                                                           qint64 totalLimitBytes,
                                                           bool enforceTotal);
    void startReading();
    void takeReadRows();
    // Puts rows read from the file (older than every row read in order before) into the list.
    void join(const QList<ClipItemPtr>& rows, int stepped);
    void noteAllRead();
    // Reads up to `rows` more rows in order on the main thread; false when it could not.
    bool readPage(int rows);
    // The unread row, brought into memory.
    ClipItemPtr bringIn(qint64 rowId);
    void noteTouched(const ClipItem& item);
    void adopt(const ClipItemPtr& item);
    void place(const ClipItemPtr& item);
    bool insertRow(const ClipItemPtr& item);
    void writeStarred(const ClipItem& item);
    void writeCreatedAt(ClipItem& item);
    void writeUuid(const ClipItem& item);
    void update(const QString& sql, const ClipItem& item, const QVariant& value);
    bool writeFields(const ClipItem& item);
    void noteFailure(const Platform::Sqlite::Error& error);
    void noteSaved();
    void retryOnTimer();
    static void releasePending(ClipItem& item);
    // Puts the record in the history, to be written later.
    void holdBack(const ClipItemPtr& item);
    // Hands the record's insert to the writer thread.
    void writeInBackground(const ClipItemPtr& item);
    void takeBackgroundOutcomes();
    bool isBig(const ClipItem& item) const;

    // One insert on the writer thread: what it wrote, and how it went.
    struct BackgroundWrite {
        ClipItemPtr item;
        bool isStarred = false;
        QDateTime createdAt;
        QUuid uuid;
        qint64 rowId = 0;
        std::optional<Platform::Sqlite::Error> failure;
    };

    std::optional<Platform::Sqlite::Database> database_;
    QList<ClipItemPtr> items_;
    OpenOutcome outcome_ = OpenOutcome::opened;
    bool persistent_ = false;
    QString damagedPath_;
    // Rows of a store in memory are numbered here.
    qint64 nextMemoryRow_ = 1;
    // Written records whose later field changes, and rows whose deletion, did not reach the file.
    QList<ClipItemPtr> unsavedFields_;
    QList<qint64> unsavedDeletions_;
    // The file to open once it can be, while the history runs in memory.
    QString pendingPath_;
    bool failing_ = false;
    bool lastFailureFull_ = false;
    bool retrying_ = false;
    FileKit::SaveRetry retry_{[this] { retryOnTimer(); }};
    QString path_;
    // Writes handed to the writer thread and not yet taken back, and those it has finished.
    QList<ClipItemPtr> background_;
    QMutex finishedLock_;
    QList<BackgroundWrite> finished_;
    QThreadPool writer_;
    // At quit the last writes are made on the main thread.
    bool quitting_ = false;

    // The older rows, read by a thread of their own: how many are still to come, where the
    // last batch taken in ended, and the batches read and not yet taken.
    qsizetype unread_ = 0;
    bool reading_ = false;
    bool readerStarted_ = false;
    // The file's rows of the last retention plan worked out by the file, by id.
    QHash<QUuid, qint64> plannedRows_;
    std::optional<Cursor> readCursor_;
    struct ReadBatch {
        QList<ClipItemPtr> rows;
        std::optional<Cursor> last;
        int stepped = 0; // rows of the file, also those left out
        bool done = false;
        bool failed = false;
    };
    QMutex readLock_;
    QList<ReadBatch> readBatches_;
    QThreadPool reader_;
    // Rows this run wrote, changed or brought in while older rows were not all read: a read
    // that brings one of them again brings an old copy of a record already in memory.
    QSet<qint64> touchedWhileReading_;
};
