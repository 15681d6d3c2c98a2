#include "Clipboard/ClipboardStore.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QMutexLocker>

#include <algorithm>

// How a big history comes into memory: the newest rows at opening, the rest on a thread of the
// store's own; and the retention plan worked out by the file meanwhile.

using Platform::Sqlite::Database;
using Platform::Sqlite::Error;
using Platform::Sqlite::Statement;

namespace {

const QString readingLogCategory = QStringLiteral("clipboard.store");

// The rows the list holds: one of another kind was never written by us and is not shown.
const QString knownKinds = QStringLiteral("kind IN ('text', 'image', 'gif', 'richText')");

bool newerRowFirst(const ClipItemPtr& a, const ClipItemPtr& b)
{
    if (a->createdAt() != b->createdAt())
        return a->createdAt() > b->createdAt();
    return a->rowId() > b->rowId();
}

// What tells a reader that the rows changed without reading them (the sync's check that the
// history is as it last published it): a count every writer moves, since SQLite runs the
// triggers whoever writes, and a random id of the file's own. A build that does not know the
// table leaves it alone, as it does the index.
const QStringList createChangeStamp = {
    QStringLiteral("CREATE TABLE IF NOT EXISTS clip_items_changes (origin TEXT NOT NULL,"
                   " changes INTEGER NOT NULL)"),
    QStringLiteral("INSERT INTO clip_items_changes (origin, changes) SELECT"
                   " lower(hex(randomblob(16))), 0 WHERE NOT EXISTS"
                   " (SELECT 1 FROM clip_items_changes)"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS clip_items_inserted AFTER INSERT ON clip_items"
                   " BEGIN UPDATE clip_items_changes SET changes = changes + 1; END"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS clip_items_updated AFTER UPDATE ON clip_items"
                   " BEGIN UPDATE clip_items_changes SET changes = changes + 1; END"),
    QStringLiteral("CREATE TRIGGER IF NOT EXISTS clip_items_deleted AFTER DELETE ON clip_items"
                   " BEGIN UPDATE clip_items_changes SET changes = changes + 1; END"),
};

// A row's part of the sums retention starts from (the known kinds only, as the list).
QString totalsOf(const QString& row, const QString& sign)
{
    const QString known = row + QStringLiteral(".kind IN ('text', 'image', 'gif', 'richText')");
    return QStringLiteral("pinned_bytes = pinned_bytes %1 (CASE WHEN %2 AND %3.is_starred != 0"
                          " THEN %3.stored_bytes ELSE 0 END),"
                          " unpinned = unpinned %1 (CASE WHEN %2 AND %3.is_starred = 0 THEN 1"
                          " ELSE 0 END),"
                          " total_bytes = total_bytes %1 (CASE WHEN %2 THEN %3.stored_bytes"
                          " ELSE 0 END)")
        .arg(sign, known, row);
}

// The sums retention starts from, kept up to date by triggers whoever writes: without them
// each plan reads every row of the file (the sizes come after the blobs). Summed once, when
// they are made.
QStringList createTotals()
{
    return {
        // How many rows of each kind, for the window's counts before it reads every record.
        QStringLiteral("CREATE TABLE IF NOT EXISTS clip_items_kinds (kind TEXT PRIMARY KEY,"
                       " rows INTEGER NOT NULL)"),
        QStringLiteral("DELETE FROM clip_items_kinds"),
        QStringLiteral("INSERT INTO clip_items_kinds (kind, rows) SELECT kind, COUNT(*) FROM"
                       " clip_items GROUP BY kind"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS clip_items_kinds_inserted AFTER INSERT ON"
                       " clip_items BEGIN INSERT INTO clip_items_kinds (kind, rows) VALUES"
                       " (NEW.kind, 1) ON CONFLICT (kind) DO UPDATE SET rows = rows + 1; END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS clip_items_kinds_deleted AFTER DELETE ON"
                       " clip_items BEGIN UPDATE clip_items_kinds SET rows = rows - 1 WHERE"
                       " kind = OLD.kind; END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS clip_items_kinds_updated AFTER UPDATE OF kind"
                       " ON clip_items BEGIN UPDATE clip_items_kinds SET rows = rows - 1 WHERE"
                       " kind = OLD.kind; INSERT INTO clip_items_kinds (kind, rows) VALUES"
                       " (NEW.kind, 1) ON CONFLICT (kind) DO UPDATE SET rows = rows + 1; END"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS clip_items_totals (pinned_bytes INTEGER NOT"
                       " NULL, unpinned INTEGER NOT NULL, total_bytes INTEGER NOT NULL)"),
        QStringLiteral("DELETE FROM clip_items_totals"),
        QStringLiteral("INSERT INTO clip_items_totals (pinned_bytes, unpinned, total_bytes) SELECT"
                       " TOTAL(CASE WHEN is_starred != 0 THEN stored_bytes ELSE 0 END),"
                       " TOTAL(CASE WHEN is_starred = 0 THEN 1 ELSE 0 END), TOTAL(stored_bytes)"
                       " FROM clip_items WHERE kind IN ('text', 'image', 'gif', 'richText')"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS clip_items_totals_inserted AFTER INSERT ON"
                       " clip_items BEGIN UPDATE clip_items_totals SET ") +
            totalsOf(QStringLiteral("NEW"), QStringLiteral("+")) + QStringLiteral("; END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS clip_items_totals_deleted AFTER DELETE ON"
                       " clip_items BEGIN UPDATE clip_items_totals SET ") +
            totalsOf(QStringLiteral("OLD"), QStringLiteral("-")) + QStringLiteral("; END"),
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS clip_items_totals_updated AFTER UPDATE ON"
                       " clip_items BEGIN UPDATE clip_items_totals SET ") +
            totalsOf(QStringLiteral("OLD"), QStringLiteral("-")) +
            QStringLiteral("; UPDATE clip_items_totals SET ") +
            totalsOf(QStringLiteral("NEW"), QStringLiteral("+")) + QStringLiteral("; END"),
    };
}

} // namespace

std::optional<Statement> ClipboardStore::selectRows(Database& database,
                                                    const std::optional<Cursor>& after, int limit,
                                                    Error* error)
{
    auto select = database.prepare(
        QStringLiteral("SELECT id, kind, text, is_starred, created_at, uuid, stored_bytes,"
                       " image_data IS NOT NULL, rich_text_data IS NOT NULL FROM clip_items") +
            (after ? QStringLiteral(" WHERE created_at < ?1 OR (created_at = ?1 AND id < ?2)")
                   : QString()) +
            QStringLiteral(" ORDER BY created_at DESC, id DESC LIMIT ?3"),
        error);
    if (!select)
        return select;
    if (after) {
        select->bind(1, after->createdAt);
        select->bind(2, after->rowId);
    }
    select->bind(3, qint64(limit));
    return select;
}

ClipItemPtr ClipboardStore::rowItem(const Statement& select, Cursor& at)
{
    // Also past a row that is left out: the next read goes on after it.
    at = Cursor{select.real(4), select.int64(0)};
    const auto kind = ClipKinds::fromRawValue(select.text(1));
    if (!kind)
        return nullptr; // never written by us; left in the file, not shown
    auto item = std::shared_ptr<ClipItem>(new ClipItem);
    item->rowId_ = select.int64(0);
    item->kind_ = *kind;
    item->text_ = select.text(2);
    item->isStarred_ = select.int64(3) != 0;
    item->createdAt_ = ClipDates::dateTime(select.real(4));
    item->uuid_ = QUuid::fromString(select.text(5));
    item->storedBytes_ = select.int64(6);
    item->hasImageData_ = select.int64(7) != 0;
    item->hasRichTextData_ = select.int64(8) != 0;
    return item;
}

std::optional<Error> ClipboardStore::readRows(Database& database,
                                              const std::optional<Cursor>& after, int limit,
                                              QList<ClipItemPtr>& rows, std::optional<Cursor>& last,
                                              int* stepped)
{
    Error error;
    auto select = selectRows(database, after, limit, &error);
    if (!select)
        return error;
    const bool read = select->forEachRow([&] {
        Cursor at;
        if (auto item = rowItem(*select, at))
            rows << item;
        last = at;
        if (stepped)
            ++*stepped;
    });
    return read ? std::nullopt : select->error();
}

void ClipboardStore::readRest()
{
    if (reading_ && !readerStarted_)
        startReading();
}

void ClipboardStore::startReading()
{
    readerStarted_ = true;
    reader_.start([this, path = path_, after = readCursor_] {
        auto hand = [this](ReadBatch batch) {
            {
                QMutexLocker lock(&readLock_);
                readBatches_ << std::move(batch);
            }
            QMetaObject::invokeMethod(
                this, [this] { takeReadRows(); }, Qt::QueuedConnection);
        };
        Error error;
        auto database = Database::open(path, Database::Mode::readOnly, &error);
        if (!database) {
            ReadBatch failed;
            failed.done = failed.failed = true;
            hand(std::move(failed));
            return;
        }
        database->execute(QStringLiteral("PRAGMA busy_timeout = 5000"));
        // One statement for all of them: without an index each query sorts the whole table.
        auto select = selectRows(*database, after, -1, &error);
        if (!select) {
            ReadBatch failed;
            failed.done = failed.failed = true;
            hand(std::move(failed));
            return;
        }
        ReadBatch batch;
        int stepped = 0;
        for (;;) {
            const auto step = select->step();
            if (step != Statement::Step::row) {
                batch.done = true;
                batch.failed = step == Statement::Step::failed;
                batch.stepped = stepped;
                hand(std::move(batch));
                return;
            }
            Cursor at;
            if (auto item = rowItem(*select, at))
                batch.rows << item;
            batch.last = at;
            if (++stepped == batchRows) {
                batch.stepped = std::exchange(stepped, 0);
                hand(std::exchange(batch, {}));
            }
        }
    });
}

void ClipboardStore::join(const QList<ClipItemPtr>& rows, int stepped)
{
    QList<ClipItemPtr> fresh;
    fresh.reserve(rows.size());
    for (const auto& row : rows) {
        if (touchedWhileReading_.contains(row->rowId_))
            continue;
        row->store_ = this;
        fresh << row;
    }
    if (!fresh.isEmpty()) {
        // Older than every row read before; only a record this run placed among them (an
        // import keeps its own date, a record brought in keeps its place) can be older still,
        // so the tail is merged.
        const auto at =
            std::lower_bound(items_.begin(), items_.end(), fresh.first(), newerRowFirst);
        const qsizetype from = at - items_.begin();
        QList<ClipItemPtr> tail = items_.mid(from);
        items_.resize(from);
        items_.reserve(from + tail.size() + fresh.size());
        std::merge(tail.begin(), tail.end(), fresh.begin(), fresh.end(), std::back_inserter(items_),
                   newerRowFirst);
    }
    // A row passed over as touched is in memory and counted there already; rows of a kind
    // never written by us were counted, and are passed over here.
    unread_ = std::max<qsizetype>(0, unread_ - fresh.size() - (stepped - rows.size()));
}

void ClipboardStore::noteAllRead()
{
    reading_ = false;
    unread_ = 0;
    touchedWhileReading_.clear();
    touchedWhileReading_.squeeze();
    plannedRows_.clear();
    // No record came or went: the history's size counted them already, and whoever wanted them
    // all waited for them. So nothing is told but the end.
    emit allRead();
}

void ClipboardStore::takeReadRows()
{
    QList<ReadBatch> batches;
    {
        QMutexLocker lock(&readLock_);
        batches = std::exchange(readBatches_, {});
    }
    if (batches.isEmpty())
        return;
    bool failed = false;
    bool done = false;
    for (ReadBatch& batch : batches) {
        join(batch.rows, batch.stepped);
        if (batch.last)
            readCursor_ = batch.last;
        failed = failed || batch.failed;
        done = done || batch.done;
    }
    if (!done)
        return;
    if (failed && database_) {
        // The reading thread could not go on: the rest is read here, as a whole.
        Platform::log().warning(readingLogCategory,
                                QStringLiteral("The older clipboard history is read at once"));
        QList<ClipItemPtr> rest;
        std::optional<Cursor> last = readCursor_;
        readRows(*database_, readCursor_, -1, rest, last);
        for (const auto& row : rest) {
            if (touchedWhileReading_.contains(row->rowId_))
                continue;
            row->store_ = this;
            place(row);
        }
    }
    noteAllRead();
}

bool ClipboardStore::readPage(int rows)
{
    if (!database_ || readerStarted_)
        return false;
    QList<ClipItemPtr> page;
    std::optional<Cursor> last = readCursor_;
    int stepped = 0;
    if (readRows(*database_, readCursor_, rows, page, last, &stepped))
        return false;
    join(page, stepped);
    readCursor_ = last;
    if (stepped < rows)
        noteAllRead();
    return true;
}

void ClipboardStore::finishReading()
{
    if (!reading_)
        return;
    Platform::log().debug(readingLogCategory,
                          QStringLiteral("Waiting for %1 older records").arg(unread_));
    readRest();
    while (reading_) {
        reader_.waitForDone();
        takeReadRows();
    }
}

const QList<ClipItemPtr>& ClipboardStore::items() const
{
    // Taking the rows in changes no record, only how many of them are in memory.
    if (reading_)
        const_cast<ClipboardStore*>(this)->finishReading();
    return items_;
}

QList<ClipItemPtr> ClipboardStore::newest(int count) const
{
    if (reading_ && items_.size() < count) {
        // A page more than asked for: the next scroll is likely to want it too.
        auto* self = const_cast<ClipboardStore*>(this);
        if (!self->readPage(int(count - items_.size()) + firstRows))
            return items().mid(0, count);
    }
    return items_.mid(0, count);
}

ClipItemPtr ClipboardStore::bringIn(qint64 rowId)
{
    if (!database_ || !reading_ || touchedWhileReading_.contains(rowId))
        return nullptr;
    auto select = database_->prepare(
        QStringLiteral("SELECT id, kind, text, is_starred, created_at, uuid, stored_bytes,"
                       " image_data IS NOT NULL, rich_text_data IS NOT NULL FROM clip_items"
                       " WHERE id = ?"));
    if (!select)
        return nullptr;
    select->bind(1, rowId);
    if (select->step() != Statement::Step::row)
        return nullptr;
    Cursor at;
    auto item = rowItem(*select, at);
    if (!item)
        return nullptr;
    // Only a row past the last one read in order is not in memory already.
    if (readCursor_ && (at.createdAt > readCursor_->createdAt ||
                        (at.createdAt == readCursor_->createdAt && at.rowId >= readCursor_->rowId)))
        return nullptr;
    item->store_ = this;
    touchedWhileReading_.insert(rowId);
    unread_ = std::max<qsizetype>(0, unread_ - 1);
    place(item);
    return item;
}

QList<ClipItemPtr> ClipboardStore::recordsWithUuids(const QList<QUuid>& ids)
{
    QSet<QUuid> wanted(ids.begin(), ids.end());
    QList<ClipItemPtr> found;
    for (const auto& item : items_) {
        if (wanted.remove(item->uuid()))
            found << item;
    }
    if (wanted.isEmpty() || !reading_)
        return found;
    if (readerStarted_ || !database_) {
        // The rows are on their way anyway.
        for (const auto& item : items()) {
            if (wanted.contains(item->uuid()) && !found.contains(item))
                found << item;
        }
        return found;
    }
    for (const QUuid& id : std::as_const(wanted)) {
        qint64 row = plannedRows_.value(id);
        if (row <= 0) {
            auto select = database_->prepare(
                QStringLiteral("SELECT id FROM clip_items WHERE lower(uuid) = ?"));
            if (!select)
                continue;
            select->bind(1, id.toString(QUuid::WithoutBraces));
            if (select->step() != Statement::Step::row)
                continue;
            row = select->int64(0);
        }
        if (auto item = bringIn(row))
            found << item;
    }
    return found;
}

ClipboardStore::Unread ClipboardStore::unread() const
{
    Unread result;
    result.any = reading_ && database_;
    if (readCursor_) {
        result.createdAt = readCursor_->createdAt;
        result.rowId = readCursor_->rowId;
    }
    if (result.any)
        result.skipped = touchedWhileReading_;
    return result;
}

namespace {

std::optional<Statement> selectUnread(Database& database, const ClipboardStore::Unread& unread,
                                      const QString& columns, const QString& also = {})
{
    auto select = database.prepare(
        QStringLiteral("SELECT ") + columns +
        QStringLiteral(" FROM clip_items WHERE (created_at < ?1 OR (created_at = ?1 AND id < ?2))"
                       " AND ") +
        knownKinds + also + QStringLiteral(" ORDER BY created_at DESC, id DESC"));
    if (!select)
        return select;
    select->bind(1, unread.createdAt);
    select->bind(2, unread.rowId);
    return select;
}

} // namespace

bool ClipboardStore::forEachUnread(
    Database& database, const Unread& unread,
    const std::function<void(const QUuid&, const QDateTime&, bool)>& row)
{
    if (!unread.any)
        return true;
    auto select =
        selectUnread(database, unread, QStringLiteral("id, uuid, created_at, is_starred"));
    if (!select)
        return false;
    return select->forEachRow([&] {
        if (!unread.skipped.contains(select->int64(0)))
            row(QUuid::fromString(select->text(1)), ClipDates::dateTime(select->real(2)),
                select->int64(3) != 0);
    });
}

bool ClipboardStore::forEachUnread(
    const Unread& unread, const std::function<void(const QUuid&, const QDateTime&, bool)>& row)
{
    if (!unread.any)
        return true;
    return database_ && forEachUnread(*database_, unread, row);
}

ClipItemPtr ClipboardStore::firstInFile(const QList<ClipKind>& kinds,
                                        std::optional<qint64> storedBytes,
                                        const std::function<bool(const ClipItem&)>& matches)
{
    if (!reading_ || !database_ || readerStarted_ || kinds.isEmpty())
        return nullptr;
    QString also = QStringLiteral(" AND kind IN (?3");
    for (qsizetype i = 1; i < kinds.size(); ++i)
        also += QStringLiteral(", ?%1").arg(i + 3);
    also += u')';
    const int bytesAt = int(kinds.size()) + 3;
    if (storedBytes)
        also += QStringLiteral(" AND stored_bytes = ?%1").arg(bytesAt);
    auto select = selectUnread(*database_, unread(),
                               QStringLiteral("id, kind, text, is_starred, created_at, uuid,"
                                              " stored_bytes, image_data IS NOT NULL,"
                                              " rich_text_data IS NOT NULL"),
                               also);
    if (!select)
        return nullptr;
    for (qsizetype i = 0; i < kinds.size(); ++i)
        select->bind(int(i) + 3, ClipKinds::rawValue(kinds.at(i)));
    if (storedBytes)
        select->bind(bytesAt, *storedBytes);
    for (;;) {
        if (select->step() != Statement::Step::row)
            return nullptr;
        if (touchedWhileReading_.contains(select->int64(0)))
            continue;
        Cursor at;
        auto item = rowItem(*select, at);
        if (!item)
            continue;
        // Its bytes are read from the file, as for any record.
        item->store_ = this;
        if (matches(*item)) {
            const qint64 row = item->rowId_;
            select.reset();
            return bringIn(row);
        }
    }
}

void ClipboardStore::noteTouched(const ClipItem& item)
{
    if (reading_ && item.rowId_ > 0)
        touchedWhileReading_.insert(item.rowId_);
}

std::optional<ClipboardStore::SumsInFile> ClipboardStore::sumsInFile()
{
    if (!database_ || hasUnsavedChanges() || isWritingInBackground())
        return std::nullopt;
    if (auto kept = database_->prepare(QStringLiteral(
            "SELECT pinned_bytes, unpinned, total_bytes FROM clip_items_totals LIMIT 1"))) {
        if (kept->step() == Statement::Step::row)
            return SumsInFile{kept->int64(0), kept->int64(1), kept->int64(2)};
    }
    // A file whose sums could not be made: summed here.
    auto query = database_->prepare(
        QStringLiteral("SELECT is_starred != 0, COUNT(*), COALESCE(SUM(stored_bytes), 0)"
                       " FROM clip_items WHERE ") +
        knownKinds + QStringLiteral(" GROUP BY is_starred != 0"));
    if (!query)
        return std::nullopt;
    SumsInFile sums;
    const bool read = query->forEachRow([&] {
        if (query->int64(0) != 0)
            sums.pinnedBytes = query->int64(2);
        else
            sums.unpinned = query->int64(1);
        sums.total += query->int64(2);
    });
    if (!read)
        return std::nullopt;
    return sums;
}

std::optional<ClipboardStoragePolicy::Plan> ClipboardStore::walkInFile(const SumsInFile& sums,
                                                                       qint64 countLimit,
                                                                       qint64 totalLimitBytes,
                                                                       bool enforceTotal)
{
    ClipboardStoragePolicy::Plan plan;
    plan.pinnedBytes = sums.pinnedBytes;
    plannedRows_.clear();
    qint64 unpinned = sums.unpinned;
    qint64 total = sums.total;
    // The policy's walk from the oldest unpinned record (of equal stamps, the lower row counts
    // as older, as in the list): only the rows it removes and the one it stops at are read.
    auto oldest = database_->prepare(
        QStringLiteral("SELECT uuid, stored_bytes, id FROM clip_items WHERE is_starred = 0 AND ") +
        knownKinds + QStringLiteral(" ORDER BY created_at ASC, id ASC"));
    if (!oldest)
        return std::nullopt;
    while (unpinned > 0 && (unpinned > countLimit || (enforceTotal && total > totalLimitBytes))) {
        const auto step = oldest->step();
        if (step == Statement::Step::failed)
            return std::nullopt;
        if (step == Statement::Step::done)
            break;
        plan.remove << QUuid::fromString(oldest->text(0));
        // A removal finds the records not in memory by their rows.
        plannedRows_.insert(plan.remove.last(), oldest->int64(2));
        total -= oldest->int64(1);
        --unpinned;
    }
    plan.totalBytes = total;
    plan.pinnedExceedTotal = plan.pinnedBytes > totalLimitBytes;
    return plan;
}

std::optional<ClipboardStoragePolicy::Plan>
ClipboardStore::planInFile(qint64 countLimit, qint64 totalLimitBytes, bool enforceTotal)
{
    const auto sums = sumsInFile();
    if (!sums)
        return std::nullopt;
    return walkInFile(*sums, countLimit, totalLimitBytes, enforceTotal);
}

std::optional<qint64> ClipboardStore::bytesInFile()
{
    const auto sums = sumsInFile();
    if (!sums)
        return std::nullopt;
    return sums->total;
}

std::optional<ClipboardStore::StorageInFile> ClipboardStore::storageInFile(qint64 countLimit,
                                                                           qint64 totalLimitBytes)
{
    // Each sum reads every row of the file (the sizes come after the blobs): once is enough.
    const auto sums = sumsInFile();
    if (!sums)
        return std::nullopt;
    auto countOnly = walkInFile(*sums, countLimit, totalLimitBytes, false);
    auto enforced = walkInFile(*sums, countLimit, totalLimitBytes, true);
    if (!countOnly || !enforced)
        return std::nullopt;
    return StorageInFile{std::move(*countOnly), std::move(*enforced), sums->total};
}

std::optional<QString> ClipboardStore::changeStampIn(Database& database)
{
    auto select =
        database.prepare(QStringLiteral("SELECT origin, changes FROM clip_items_changes LIMIT 1"));
    if (!select || select->step() != Statement::Step::row)
        return std::nullopt;
    return select->text(0) + u':' + QString::number(select->int64(1));
}

std::optional<QString> ClipboardStore::changeStamp()
{
    if (!database_ || hasUnsavedChanges() || isWritingInBackground())
        return std::nullopt;
    return changeStampIn(*database_);
}

void ClipboardStore::keepStamps(Database& database)
{
    // Without it the sync reads the whole history to see whether it changed. Looked for first,
    // so an open takes no write lock once it is there.
    auto made = database.prepare(
        QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN"
                       " ('clip_items_inserted', 'clip_items_updated', 'clip_items_deleted',"
                       " 'clip_items_totals_inserted', 'clip_items_totals_updated',"
                       " 'clip_items_totals_deleted', 'clip_items_kinds_inserted',"
                       " 'clip_items_kinds_updated', 'clip_items_kinds_deleted')"));
    if (!made || made->step() != Statement::Step::row || made->int64(0) != 9) {
        made.reset();
        Database::Transaction stamp(database);
        std::optional<Error> failure;
        for (const QString& sql : createChangeStamp + createTotals()) {
            if ((failure = database.execute(sql)))
                break;
        }
        if (!failure)
            failure = stamp.commit();
        if (failure)
            Platform::log().warning(
                readingLogCategory,
                QStringLiteral("The clipboard history's change count and sums could "
                               "not be made (%1)")
                    .arg(describe(*failure)));
    }
}

std::optional<QMap<ClipKind, qsizetype>> ClipboardStore::kindCounts()
{
    QMap<ClipKind, qsizetype> counts;
    if (!reading_) {
        for (const auto& item : items_)
            ++counts[item->kind()];
        return counts;
    }
    if (!database_ || hasUnsavedChanges() || isWritingInBackground())
        return std::nullopt;
    auto select = database_->prepare(QStringLiteral("SELECT kind, rows FROM clip_items_kinds"));
    if (!select)
        return std::nullopt;
    const bool read = select->forEachRow([&] {
        // Rows of a kind never written by us are not in the history.
        if (const auto kind = ClipKinds::fromRawValue(select->text(0)))
            counts[*kind] += select->int64(1);
    });
    if (!read)
        return std::nullopt;
    return counts;
}
