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
// A change the file refuses (a full disk, a busy or failing file) stays in memory marked
// unsaved and is written again with the next change and every 30 s until it lands; the first
// failure of a run of them is logged (without content) and reported through `writeFailed`.
//
// Made once at launch by the app model and shared by the KavoList model and sync. Main thread.

#include "AppSupport/DataDirectoryStore.h"
#include "KavoListKit/TextReplacement.h"
#include "Platform/Sqlite.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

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
        return !unsavedUpdates_.isEmpty() || !unsavedRemovals_.isEmpty();
    }
    // Writes the unsaved changes again now, as the retry timer does; true when none is left.
    bool retryUnsaved();
    static constexpr int retryIntervalMilliseconds = 30'000;
    // Caps the file's size in pages, so a test can make it refuse writes as a full disk would.
    void limitPagesForTesting(int pages);

signals:
    void changed();
    // The file refused a change; `storageFull` when for lack of space.
    void writeFailed(bool storageFull);

private:
    friend class DataDirectoryStore<KavoListStore>;
    explicit KavoListStore(std::optional<Platform::Sqlite::Database> database);
    static std::unique_ptr<KavoListStore> openAt(const QString& path, bool mayReplaceDamaged);
    bool writeInsert(TextReplacement& item);
    bool writeUpdate(const TextReplacement& item);
    bool writeRemoval(qint64 row);
    void noteFailure(const std::optional<Platform::Sqlite::Error>& error);
    void noteSaved();

    std::optional<Platform::Sqlite::Database> database_;
    QList<TextReplacement> items_;
    OpenOutcome outcome_ = OpenOutcome::opened;
    QString damagedPath_;
    qint64 nextMemoryRow_ = 1;
    QSet<qint64> unsavedUpdates_;
    QSet<qint64> unsavedRemovals_;
    bool failureLogged_ = false;
    QTimer retryTimer_;
};
