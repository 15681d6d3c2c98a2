#pragma once

// The snippet store "KavoList.store": one SQLite file (WAL, schema version 1) in the data
// directory with one row per item holding its ten fields. The row is an item's identity in the
// store (two items may share an `id` until sync repairs it). Every item is kept in memory in
// row order, and every change is committed at once; `changed` tells the views.
//
// Opening never stops the app: a file SQLite calls damaged is moved aside with its -wal and
// -shm files to "KavoList.store.damaged-<n>" and a fresh store is made; any other failure
// (read-only, busy, a newer schema) leaves the file untouched and the items live in memory for
// this launch (a readable file's items are still shown). Each case writes one log line.
//
// A change the file refuses (a full disk, a busy or failing file), a new item too, stays in
// memory marked unsaved and is written again with the next change, on the retry every store
// keeps (a second, then twice as long each time up to half a minute) until it lands, and at the
// store's end (quit); the first failure of a run of them is logged (without content)
// and reported through `writeFailed`, and `savingChanged` tells the window when items start and
// stop waiting. A new item waits under a row of its own below zero, and takes the file's row
// when it lands; the old row goes on naming it.
//
// Made once at launch by the app model and shared by the KavoList model and sync. Main thread.

#include "AppSupport/DataDirectoryStore.h"
#include "FileKit/KeptWrite.h"
#include "KavoListKit/TextReplacement.h"
#include "Platform/Sqlite.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <memory>
#include <optional>

class KavoListStore : public QObject, public DataDirectoryStore<KavoListStore> {
    Q_OBJECT
public:
    static inline const QString fileName = QStringLiteral("KavoList.store");
    static constexpr int schemaVersion = 1;
    enum class OpenOutcome { opened, replacedDamaged, inMemory };

    static std::unique_ptr<KavoListStore> open(const QString& path);
    ~KavoListStore() override;

    OpenOutcome openOutcome() const { return outcome_; }
    bool isPersistent() const { return database_.has_value(); }
    const QString& damagedPath() const { return damagedPath_; }

    // Every item in row order.
    const QList<TextReplacement>& items() const { return items_; }
    // The first item with this id.
    std::optional<TextReplacement> item(const QUuid& id) const;

    // Inserts the items (their `storeRow` is set) in one transaction.
    void insert(QList<TextReplacement>& items);
    TextReplacement insert(TextReplacement item);
    // Writes every field of the item with the same row; false when there is none.
    bool update(const TextReplacement& item);
    void update(const QList<TextReplacement>& items);
    void remove(const QList<qint64>& rows);
    void removeAll(const QUuid& id);

    // Changes kept in memory that the file has not taken yet.
    bool hasUnsavedChanges() const
    {
        return !unsavedInserts_.isEmpty() || !unsavedUpdates_.isEmpty() ||
               !unsavedRemovals_.isEmpty();
    }
    // How many items, new or changed, wait to be written.
    int unsavedItems() const { return int(unsavedInserts_.size() + unsavedUpdates_.size()); }
    // True while changes wait because the disk (or the file's cap) has no room.
    bool isWaitingForRoom() const { return hasUnsavedChanges() && lastFailureFull_; }
    // Peers' sync files the last sync pass could not read for names that are not UTF-8, for the
    // window to say; set by the sync.
    int misnamedPeerFiles() const { return misnamedPeerFiles_; }
    void setMisnamedPeerFiles(int count);
    // Writes the unsaved changes again now, as the retry timer does; true when none is left.
    bool retryUnsaved();
    // The try set for changes that wait (FileKit's rule for a failed save).
    const FileKit::SaveRetry& retryTimer() const { return retry_; }
    // Caps the file's size in pages, so a test can make it refuse writes as a full disk would.
    void limitPagesForTesting(int pages);

signals:
    void changed();
    // The file refused a change; `storageFull` when for lack of space.
    void writeFailed(bool storageFull);
    // Changes began or stopped waiting to be written.
    void savingChanged();
    void misnamedPeerFilesChanged();

private:
    friend class DataDirectoryStore<KavoListStore>;
    explicit KavoListStore(std::optional<Platform::Sqlite::Database> database);
    static std::unique_ptr<KavoListStore> openAt(const QString& path, bool mayReplaceDamaged);
    bool writeInsert(TextReplacement& item);
    bool writeUpdate(const TextReplacement& item);
    bool writeRemoval(qint64 row);
    bool writeUnsaved(bool announce);
    qint64 currentRow(qint64 row) const { return renumbered_.value(row, row); }
    void noteFailure(const std::optional<Platform::Sqlite::Error>& error);
    void noteSaved();

    std::optional<Platform::Sqlite::Database> database_;
    QList<TextReplacement> items_;
    OpenOutcome outcome_ = OpenOutcome::opened;
    QString damagedPath_;
    qint64 nextMemoryRow_ = 1;
    // New items the file has not taken, by their rows below zero.
    QSet<qint64> unsavedInserts_;
    // The rows new items waited under, and the file's rows they took.
    QHash<qint64, qint64> renumbered_;
    QSet<qint64> unsavedUpdates_;
    QSet<qint64> unsavedRemovals_;
    bool failureLogged_ = false;
    bool lastFailureFull_ = false;
    int misnamedPeerFiles_ = 0;
    FileKit::SaveRetry retry_{[this] { retryUnsaved(); }};
};
