#include "KavoList/KavoListStore.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QFile>
#include <QFileInfo>

using Platform::Sqlite::Database;
using Platform::Sqlite::Error;
using Platform::Sqlite::ErrorKind;
using Platform::Sqlite::moveDamagedAside;
using Platform::Sqlite::Statement;

namespace {

const QString logCategory = QStringLiteral("kavoList.store");

const QString createTable = QStringLiteral("CREATE TABLE IF NOT EXISTS kavo_items ("
                                           " row INTEGER PRIMARY KEY,"
                                           " id TEXT NOT NULL,"
                                           " kind TEXT NOT NULL,"
                                           " shortcut TEXT NOT NULL,"
                                           " phrase TEXT NOT NULL,"
                                           " image_data BLOB,"
                                           " image_type TEXT,"
                                           " name TEXT NOT NULL,"
                                           " rich_text_data BLOB,"
                                           " created_at REAL NOT NULL,"
                                           " updated_at REAL NOT NULL)");

std::optional<QByteArray> optionalBlob(const Statement& statement, int column)
{
    if (statement.isNull(column))
        return std::nullopt;
    return statement.blob(column);
}

std::optional<Error> readRows(Database& database, QList<TextReplacement>& rows)
{
    Error error;
    auto select = database.prepare(
        QStringLiteral("SELECT row, id, kind, shortcut, phrase, image_data, image_type, name,"
                       " rich_text_data, created_at, updated_at FROM kavo_items ORDER BY row"),
        &error);
    if (!select)
        return error;
    const bool read = select->forEachRow([&] {
        const auto kind = ReplacementKinds::fromRawValue(select->text(2));
        if (!kind)
            return; // never written by us; left in the file, not shown
        TextReplacement item;
        item.storeRow = select->int64(0);
        item.id = QUuid::fromString(select->text(1));
        item.kind = *kind;
        item.shortcut = select->text(3);
        item.phrase = select->text(4);
        item.imageData = optionalBlob(*select, 5);
        if (!select->isNull(6))
            item.imageType = select->text(6);
        item.name = select->text(7);
        item.richTextData = optionalBlob(*select, 8);
        item.createdAt = KavoListDates::dateTime(select->real(9));
        item.updatedAt = KavoListDates::dateTime(select->real(10));
        rows << item;
    });
    return read ? std::nullopt : select->error();
}

std::optional<Error> prepare(Database& database, QList<TextReplacement>& rows)
{
    if (database.isReadOnly())
        return Error{8, ErrorKind::readOnly, QStringLiteral("the file is read-only")};
    const auto version = database.userVersion();
    if (!version)
        return database.lastError();
    if (*version > KavoListStore::schemaVersion)
        return Error{0, ErrorKind::other,
                     QStringLiteral("it was written by a newer version (schema %1)").arg(*version)};
    for (const char* pragma : {"PRAGMA busy_timeout = 1000", "PRAGMA journal_mode = WAL",
                               "PRAGMA synchronous = NORMAL"}) {
        if (auto failure = database.execute(QString::fromLatin1(pragma)))
            return failure;
    }
    if (*version < KavoListStore::schemaVersion) {
        if (auto failure = database.execute(createTable))
            return failure;
        if (auto failure = database.setUserVersion(KavoListStore::schemaVersion))
            return failure;
    }
    return readRows(database, rows);
}

// The items of a file this launch may not write, when it can be read at all.
QList<TextReplacement> readOnlyRows(const QString& path)
{
    QList<TextReplacement> rows;
    if (!QFileInfo::exists(path))
        return rows;
    auto database = Database::open(path, Database::Mode::readOnly);
    if (!database || readRows(*database, rows))
        return {};
    return rows;
}

void bindFields(Statement& statement, const TextReplacement& item)
{
    statement.bind(1, item.id.toString(QUuid::WithoutBraces).toUpper())
        .bind(2, ReplacementKinds::rawValue(item.kind))
        .bind(3, item.shortcut)
        .bind(4, item.phrase)
        .bind(5, item.imageData.value_or(QByteArray()))
        .bind(7, item.name)
        .bind(8, item.richTextData.value_or(QByteArray()))
        .bind(9, KavoListDates::seconds(item.createdAt))
        .bind(10, KavoListDates::seconds(item.updatedAt));
    if (item.imageType)
        statement.bind(6, *item.imageType);
    else
        statement.bindNull(6);
}

} // namespace

std::unique_ptr<KavoListStore> KavoListStore::open(const QString& path)
{
    return openAt(path, true);
}

std::unique_ptr<KavoListStore> KavoListStore::openAt(const QString& path, bool mayReplaceDamaged)
{
    QString movedTo;
    // A damaged file is moved aside while SQLite still has it open, so its companions stay.
    auto moveIfDamaged = [&](const Error& failure) {
        if (failure.kind == ErrorKind::damaged && mayReplaceDamaged && movedTo.isEmpty()) {
            movedTo = moveDamagedAside(path);
        }
    };
    Error error;
    auto database = Database::open(path, Database::Mode::readWriteCreate, &error, moveIfDamaged);
    QList<TextReplacement> rows;
    std::optional<Error> failure;
    if (!database)
        failure = error;
    else if ((failure = prepare(*database, rows)))
        moveIfDamaged(*failure);

    if (!failure) {
        auto store = std::unique_ptr<KavoListStore>(new KavoListStore(std::move(database)));
        store->items_ = rows;
        return store;
    }
    database.reset();

    auto& log = Platform::log();
    if (!movedTo.isEmpty()) {
        log.error(logCategory, QStringLiteral("The snippets at %1 are damaged (%2); they were "
                                              "moved to %3 and a new store was started")
                                   .arg(path, describe(*failure), movedTo));
        auto retried = openAt(path, false);
        if (retried->outcome_ == OpenOutcome::opened)
            retried->outcome_ = OpenOutcome::replacedDamaged;
        retried->damagedPath_ = movedTo;
        return retried;
    }
    log.error(logCategory, QStringLiteral("The snippets at %1 could not be opened for writing "
                                          "(%2); this launch keeps its changes in memory")
                               .arg(path, describe(*failure)));
    auto store = inMemory();
    if (failure->kind != ErrorKind::damaged) {
        store->items_ = readOnlyRows(path);
        for (const auto& item : store->items_)
            store->nextMemoryRow_ = std::max(store->nextMemoryRow_, item.storeRow + 1);
    }
    return store;
}

KavoListStore::KavoListStore(std::optional<Database> database) : database_(std::move(database)) {}

KavoListStore::~KavoListStore()
{
    // At quit: what still waits gets a last chance at the file.
    writeUnsaved(false);
}

std::optional<TextReplacement> KavoListStore::item(const QUuid& id) const
{
    for (const auto& item : items_) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}

bool KavoListStore::writeInsert(TextReplacement& item)
{
    if (!database_) {
        item.storeRow = nextMemoryRow_++;
        return true;
    }
    auto insert = database_->prepare(QStringLiteral(
        "INSERT INTO kavo_items (id, kind, shortcut, phrase, image_data, image_type, name,"
        " rich_text_data, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!insert) {
        noteFailure(database_->lastError());
        return false;
    }
    bindFields(*insert, item);
    // An absent blob is NULL, an empty one stays an empty blob.
    if (!item.imageData)
        insert->bindNull(5);
    if (!item.richTextData)
        insert->bindNull(8);
    if (!insert->run()) {
        noteFailure(insert->error());
        return false;
    }
    item.storeRow = database_->lastInsertRowId();
    return true;
}

bool KavoListStore::writeUpdate(const TextReplacement& item)
{
    if (!database_)
        return true;
    auto update = database_->prepare(QStringLiteral(
        "UPDATE kavo_items SET id = ?, kind = ?, shortcut = ?, phrase = ?, image_data = ?,"
        " image_type = ?, name = ?, rich_text_data = ?, created_at = ?, updated_at = ?"
        " WHERE row = ?"));
    if (!update) {
        noteFailure(database_->lastError());
        return false;
    }
    bindFields(*update, item);
    if (!item.imageData)
        update->bindNull(5);
    if (!item.richTextData)
        update->bindNull(8);
    update->bind(11, item.storeRow);
    if (!update->run()) {
        noteFailure(update->error());
        return false;
    }
    return true;
}

bool KavoListStore::writeRemoval(qint64 row)
{
    if (!database_ || row <= 0)
        return true;
    auto erase = database_->prepare(QStringLiteral("DELETE FROM kavo_items WHERE row = ?"));
    if (!erase) {
        noteFailure(database_->lastError());
        return false;
    }
    erase->bind(1, row);
    if (!erase->run()) {
        noteFailure(erase->error());
        return false;
    }
    return true;
}

void KavoListStore::noteFailure(const std::optional<Error>& error)
{
    // SQLITE_FULL: the disk (or the file's cap) has no room for the change.
    const bool full = error && error->code == 13;
    // A run of failures that met a full disk waits for room, whatever the later steps say
    // (a commit after a refused statement fails for want of a transaction).
    const bool waitsForRoom = lastFailureFull_ || full;
    const bool wasWaiting = lastFailureFull_ != waitsForRoom || !failureLogged_;
    lastFailureFull_ = waitsForRoom;
    if (!failureLogged_) {
        failureLogged_ = true;
        Platform::log().error(
            logCategory,
            QStringLiteral("A snippet change was not saved (%1); it is kept and saved again later")
                .arg(error ? describe(*error) : QStringLiteral("unknown error")));
    }
    retry_.failed();
    emit writeFailed(full);
    if (wasWaiting)
        emit savingChanged();
}

void KavoListStore::noteSaved()
{
    if (hasUnsavedChanges())
        return;
    retry_.landed();
    lastFailureFull_ = false;
    if (failureLogged_) {
        failureLogged_ = false;
        Platform::log().info(logCategory, QStringLiteral("The unsaved snippet changes are saved"));
        emit savingChanged();
    }
}

bool KavoListStore::retryUnsaved()
{
    return writeUnsaved(true);
}

bool KavoListStore::writeUnsaved(bool announce)
{
    if (!hasUnsavedChanges())
        return true;
    std::optional<Database::Transaction> transaction;
    if (database_)
        transaction.emplace(*database_);
    // New items first, each under the row the file gives it once the round commits.
    QHash<qint64, qint64> taken;
    for (qint64 row : std::as_const(unsavedInserts_)) {
        for (const auto& held : items_) {
            if (held.storeRow != row)
                continue;
            TextReplacement copy = held;
            if (writeInsert(copy))
                taken.insert(row, copy.storeRow);
            break;
        }
    }
    const QSet<qint64> removals = unsavedRemovals_;
    for (qint64 row : removals) {
        if (writeRemoval(row))
            unsavedRemovals_.remove(row);
    }
    const QSet<qint64> updates = unsavedUpdates_;
    for (qint64 row : updates) {
        bool written = true;
        for (const auto& held : items_) {
            if (held.storeRow == row) {
                written = writeUpdate(held);
                break;
            }
        }
        if (written)
            unsavedUpdates_.remove(row);
    }
    if (transaction) {
        if (auto failure = transaction->commit()) {
            // Nothing of this round landed: everything stays unsaved.
            unsavedRemovals_ += removals;
            unsavedUpdates_ += updates;
            if (announce)
                noteFailure(failure);
            return false;
        }
    }
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
        unsavedInserts_.remove(it.key());
        renumbered_.insert(it.key(), it.value());
        for (auto& held : items_) {
            if (held.storeRow == it.key())
                held.storeRow = it.value();
        }
    }
    if (!announce)
        return !hasUnsavedChanges();
    noteSaved();
    if (!taken.isEmpty())
        emit changed();
    if (hasUnsavedChanges())
        retry_.failed();
    return !hasUnsavedChanges();
}

void KavoListStore::limitPagesForTesting(int pages)
{
    if (database_)
        database_->execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
}

void KavoListStore::insert(QList<TextReplacement>& items)
{
    std::optional<Database::Transaction> transaction;
    if (database_)
        transaction.emplace(*database_);
    // An item the file refused is kept under a row of its own below zero, and written again.
    const auto waitUnsaved = [this](TextReplacement& item) {
        item.storeRow = -(nextMemoryRow_++);
        unsavedInserts_.insert(item.storeRow);
    };
    const qsizetype first = items_.size();
    for (auto& item : items) {
        if (!writeInsert(item))
            waitUnsaved(item);
        items_ << item;
    }
    if (transaction) {
        if (auto failure = transaction->commit()) {
            // Nothing of the batch reached the file, whatever rows the inserts were given.
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (items[i].storeRow > 0) {
                    waitUnsaved(items[i]);
                    items_[first + i].storeRow = items[i].storeRow;
                }
            }
            noteFailure(failure);
        }
    }
    if (!unsavedInserts_.isEmpty())
        retry_.failed();
    emit changed();
}

TextReplacement KavoListStore::insert(TextReplacement item)
{
    QList<TextReplacement> one{std::move(item)};
    insert(one);
    return one.first();
}

bool KavoListStore::update(const TextReplacement& item)
{
    const qint64 row = currentRow(item.storeRow);
    for (auto& held : items_) {
        if (held.storeRow == row) {
            held = item;
            held.storeRow = row;
            if (row > 0)
                unsavedUpdates_.insert(row);
            retryUnsaved();
            emit changed();
            return true;
        }
    }
    return false;
}

void KavoListStore::update(const QList<TextReplacement>& items)
{
    bool any = false;
    for (const auto& item : items) {
        const qint64 row = currentRow(item.storeRow);
        for (auto& held : items_) {
            if (held.storeRow == row) {
                held = item;
                held.storeRow = row;
                if (row > 0)
                    unsavedUpdates_.insert(row);
                any = true;
                break;
            }
        }
    }
    retryUnsaved();
    if (any)
        emit changed();
}

void KavoListStore::remove(const QList<qint64>& rows)
{
    const qsizetype before = items_.size();
    for (qint64 asked : rows) {
        const qint64 row = currentRow(asked);
        const qsizetype count =
            items_.removeIf([row](const TextReplacement& item) { return item.storeRow == row; });
        unsavedInserts_.remove(row);
        if (count > 0 && row > 0 && database_) {
            unsavedUpdates_.remove(row);
            unsavedRemovals_.insert(row);
        }
    }
    retryUnsaved();
    if (items_.size() != before)
        emit changed();
}

void KavoListStore::removeAll(const QUuid& id)
{
    QList<qint64> rows;
    for (const auto& item : items_) {
        if (item.id == id)
            rows << item.storeRow;
    }
    remove(rows);
}

void KavoListStore::setMisnamedPeerFiles(int count)
{
    if (count == misnamedPeerFiles_)
        return;
    misnamedPeerFiles_ = count;
    emit misnamedPeerFilesChanged();
}
