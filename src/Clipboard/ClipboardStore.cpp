#include "Clipboard/ClipboardStore.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

using Platform::Sqlite::Database;
using Platform::Sqlite::Error;
using Platform::Sqlite::ErrorKind;
using Platform::Sqlite::moveDamagedAside;
using Platform::Sqlite::Statement;

namespace {

const QString logCategory = QStringLiteral("clipboard.store");

// SQLite's answer to a write that found the disk full.
constexpr int sqliteFull = 13;

const QString createTable = QStringLiteral("CREATE TABLE IF NOT EXISTS clip_items ("
                                           " id INTEGER PRIMARY KEY,"
                                           " kind TEXT NOT NULL,"
                                           " text TEXT NOT NULL,"
                                           " image_data BLOB,"
                                           " rich_text_data BLOB,"
                                           " is_starred INTEGER NOT NULL,"
                                           " created_at REAL NOT NULL,"
                                           " uuid TEXT NOT NULL,"
                                           " stored_bytes INTEGER NOT NULL)");

// The newest page and every page after it read only the rows they return, and the retention
// walk starts at the oldest row without a sort; without it each of them sorts the whole table
// (reading the overflow pages of every picture on the way, since the date comes after the blobs).
// An index is invisible to a build that does not know it: SQLite keeps it up to date whoever
// writes, so the stored format stays the same.
const QString createDateIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS clip_items_by_date ON clip_items (created_at, id)");

const QString insertSql = QStringLiteral(
    "INSERT INTO clip_items (kind, text, image_data, rich_text_data, is_starred, created_at,"
    " uuid, stored_bytes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");

bool newerFirst(const ClipItemPtr& a, const ClipItemPtr& b)
{
    if (a->createdAt() != b->createdAt())
        return a->createdAt() > b->createdAt();
    return a->rowId() > b->rowId();
}

} // namespace

std::optional<Error> ClipboardStore::prepare(Database& database, QList<ClipItemPtr>& rows,
                                             int limit, std::optional<Cursor>& last,
                                             qsizetype& unread)
{
    if (database.isReadOnly())
        return Error{8, ErrorKind::readOnly, QStringLiteral("the file is read-only")};
    const auto version = database.userVersion();
    if (!version)
        return database.lastError();
    if (*version > schemaVersion)
        return Error{0, ErrorKind::other,
                     QStringLiteral("it was written by a newer version (schema %1)").arg(*version)};
    for (const char* pragma : {"PRAGMA busy_timeout = 1000", "PRAGMA journal_mode = WAL",
                               "PRAGMA synchronous = NORMAL"}) {
        if (auto failure = database.execute(QString::fromLatin1(pragma)))
            return failure;
    }
    if (*version < schemaVersion) {
        if (auto failure = database.execute(createTable))
            return failure;
        if (auto failure = database.setUserVersion(schemaVersion))
            return failure;
    }
    // Without it the history is only slower to read: a full disk or a busy file at this moment
    // must not keep the history from opening.
    if (auto failure = database.execute(createDateIndex))
        Platform::log().warning(logCategory,
                                QStringLiteral("The clipboard history's date index could not be "
                                               "made (%1); it is read without it")
                                    .arg(describe(*failure)));
    keepStamps(database);
    if (limit <= 0)
        return readRows(database, std::nullopt, -1, rows, last);
    // The rows not read now are counted so the history's size is right from the start (a plain
    // count, which SQLite answers without reading the rows).
    Error error;
    auto count = database.prepare(QStringLiteral("SELECT COUNT(*) FROM clip_items"), &error);
    if (!count)
        return error;
    if (count->step() != Statement::Step::row)
        return count->error();
    const qint64 all = count->int64(0);
    int stepped = 0;
    if (auto failure = readRows(database, std::nullopt, limit, rows, last, &stepped))
        return failure;
    unread = std::max<qint64>(0, all - stepped);
    return std::nullopt;
}

std::unique_ptr<ClipboardStore> ClipboardStore::open(const QString& path)
{
    return openAt(path, true);
}

std::unique_ptr<ClipboardStore> ClipboardStore::openAt(const QString& path, bool mayReplaceDamaged,
                                                       bool quiet, bool whole)
{
    auto& log = Platform::log();
    {
        // A damaged file is moved aside while SQLite still has it open, so its companions stay.
        QString movedTo;
        auto moveIfDamaged = [&](const Error& failure) {
            if (failure.kind == ErrorKind::damaged && mayReplaceDamaged) {
                movedTo = moveDamagedAside(path);
            }
        };
        Error error;
        auto database =
            Database::open(path, Database::Mode::readWriteCreate, &error, moveIfDamaged);
        QList<ClipItemPtr> rows;
        std::optional<Cursor> last;
        qsizetype unread = 0;
        std::optional<Error> failure;
        if (!database)
            failure = error;
        else if ((failure = prepare(*database, rows, whole ? 0 : firstRows, last, unread)))
            moveIfDamaged(*failure);

        if (!failure) {
            auto store = std::unique_ptr<ClipboardStore>(new ClipboardStore(std::move(database)));
            store->persistent_ = true;
            store->path_ = path;
            for (const auto& row : rows) {
                row->store_ = store.get();
                store->items_ << row;
            }
            store->unread_ = unread;
            store->readCursor_ = last;
            // The rest is read when something needs the whole history.
            store->reading_ = unread > 0;
            return store;
        }
        database.reset();

        if (!movedTo.isEmpty()) {
            log.error(logCategory, QStringLiteral("The clipboard history at %1 is damaged (%2); it "
                                                  "was moved to %3 and a new history was started")
                                       .arg(path, describe(*failure), movedTo));
            auto retried = openAt(path, false);
            if (retried->outcome_ == OpenOutcome::opened)
                retried->outcome_ = OpenOutcome::replacedDamaged;
            retried->damagedPath_ = movedTo;
            return retried;
        }
        if (quiet)
            return nullptr;
        log.error(logCategory,
                  QStringLiteral("The clipboard history at %1 could not be opened (%2); the "
                                 "history is kept in memory and the file is tried again later")
                      .arg(path, describe(*failure)));
        auto store = inMemory();
        // A full disk or a lock held elsewhere passes; a file that stays unopenable only
        // costs a quiet try now and then. A retry never moves a file aside.
        store->pendingPath_ = path;
        store->lastFailureFull_ = failure->code == sqliteFull;
        store->retry_.failed();
        return store;
    }
}

ClipboardStore::ClipboardStore(std::optional<Database> database) : database_(std::move(database))
{
    // One write at a time, in the order they were handed over.
    writer_.setMaxThreadCount(1);
    writer_.setObjectName(QStringLiteral("clipboard store"));
    reader_.setMaxThreadCount(1);
    reader_.setObjectName(QStringLiteral("clipboard history reader"));
}

void ClipboardStore::retryOnTimer()
{
    retryUnsaved();
    if (isWaitingForFile() || hasUnsavedChanges())
        retry_.failed();
}

int ClipboardStore::unsavedCopies() const
{
    if (!database_)
        return isWaitingForFile() ? int(items_.size()) : 0;
    return int(std::count_if(items_.begin(), items_.end(),
                             [](const ClipItemPtr& item) { return item->rowId_ < 0; }));
}

bool ClipboardStore::hasUnsavedChanges() const
{
    if (!database_)
        return isWaitingForFile() && !items_.isEmpty();
    if (!unsavedFields_.isEmpty() || !unsavedDeletions_.isEmpty())
        return true;
    return std::any_of(items_.begin(), items_.end(),
                       [](const ClipItemPtr& item) { return item->rowId_ < 0; });
}

void ClipboardStore::noteFailure(const Error& error)
{
    retry_.failed();
    lastFailureFull_ = error.code == sqliteFull;
    if (std::exchange(failing_, true))
        return;
    Platform::log().error(logCategory,
                          QStringLiteral("The clipboard history could not be saved (%1); the "
                                         "changes are kept and written again later")
                              .arg(describe(error)));
    emit saveFailed();
    emit savingChanged();
}

void ClipboardStore::noteSaved()
{
    if (!failing_ || hasUnsavedChanges())
        return;
    failing_ = false;
    retry_.landed();
    Platform::log().info(logCategory, QStringLiteral("The clipboard history is saved again"));
    emit savingChanged();
}

void ClipboardStore::releasePending(ClipItem& item)
{
    item.pendingImage_.reset();
    item.pendingRich_.reset();
}

bool ClipboardStore::openPendingFile()
{
    auto opened = openAt(pendingPath_, false, true, true);
    if (!opened) {
        retry_.failed();
        return false;
    }
    // What the file holds comes first; what this run kept in memory is numbered apart from the
    // file's rows, so the retry below writes each of it once.
    const QList<ClipItemPtr> kept = std::exchange(items_, {});
    database_ = std::move(opened->database_);
    persistent_ = true;
    path_ = pendingPath_;
    outcome_ = OpenOutcome::opened;
    for (const auto& row : std::exchange(opened->items_, {})) {
        row->store_ = this;
        items_ << row;
    }
    for (const auto& item : kept) {
        item->rowId_ = -(nextMemoryRow_++);
        place(item);
    }
    Platform::log().info(logCategory,
                         QStringLiteral("The clipboard history at %1 could be opened; the %2 "
                                        "records of this run are written into it")
                             .arg(pendingPath_)
                             .arg(kept.size()));
    pendingPath_.clear();
    retry_.landed();
    return true;
}

bool ClipboardStore::retryUnsaved()
{
    if (!database_ && isWaitingForFile()) {
        if (retrying_ || !openPendingFile())
            return false;
        const bool saved = retryUnsaved(); // writes what was kept in memory
        emit fileOpened();
        emit itemsChanged();
        return saved;
    }
    if (!database_ || retrying_ || !hasUnsavedChanges())
        return true;
    // What waits follows the write under way, which takes it up when it is done.
    if (isWritingInBackground())
        return false;
    retrying_ = true;
    for (const auto& item : items_) {
        if (item->rowId_ >= 0)
            continue;
        if (isBig(*item)) {
            writeInBackground(item);
            retrying_ = false;
            return false;
        }
        if (insertRow(item))
            releasePending(*item);
    }
    const auto fields = std::exchange(unsavedFields_, {});
    for (const auto& item : fields) {
        if (item->store_ == this && !writeFields(*item))
            unsavedFields_ << item;
    }
    const auto deletions = std::exchange(unsavedDeletions_, {});
    for (const qint64 row : deletions) {
        auto erase = database_->prepare(QStringLiteral("DELETE FROM clip_items WHERE id = ?"));
        if (erase)
            erase->bind(1, row);
        if (!erase || !erase->run()) {
            unsavedDeletions_ << row;
            noteFailure(erase ? *erase->error() : database_->lastError());
        }
    }
    retrying_ = false;
    noteSaved();
    return !hasUnsavedChanges();
}

bool ClipboardStore::isBig(const ClipItem& item) const
{
    return database_ && !quitting_ && item.storedBytes() >= backgroundBytes &&
           (item.pendingImage_ || item.pendingRich_);
}

void ClipboardStore::writeInBackground(const ClipItemPtr& item)
{
    background_ << item;
    BackgroundWrite write;
    write.item = item;
    write.isStarred = item->isStarred();
    write.createdAt = item->createdAt();
    write.uuid = item->uuid();
    // The worker gets copies of the fields; the bytes are shared, never changed.
    writer_.start([this, write, path = path_, kind = ClipKinds::rawValue(item->kind()),
                   text = item->text(), image = item->pendingImage_.value_or(QByteArray()),
                   rich = item->pendingRich_.value_or(QByteArray()),
                   bytes = item->storedBytes()]() mutable {
        Error error;
        auto database = Database::open(path, Database::Mode::readWrite, &error);
        if (database) {
            for (const char* pragma : {"PRAGMA busy_timeout = 5000", "PRAGMA synchronous = NORMAL"})
                database->execute(QString::fromLatin1(pragma));
            auto insert = database->prepare(insertSql, &error);
            if (insert) {
                insert->bind(1, kind)
                    .bind(2, text)
                    .bind(3, image)
                    .bind(4, rich)
                    .bind(5, qint64(write.isStarred ? 1 : 0))
                    .bind(6, ClipDates::seconds(write.createdAt))
                    .bind(7, write.uuid.toString(QUuid::WithoutBraces))
                    .bind(8, bytes);
                if (insert->run())
                    write.rowId = database->lastInsertRowId();
                else
                    write.failure = *insert->error();
            } else {
                write.failure = error;
            }
        } else {
            write.failure = error;
        }
        {
            QMutexLocker lock(&finishedLock_);
            finished_ << write;
        }
        QMetaObject::invokeMethod(
            this, [this] { takeBackgroundOutcomes(); }, Qt::QueuedConnection);
    });
}

void ClipboardStore::takeBackgroundOutcomes()
{
    QList<BackgroundWrite> done;
    {
        QMutexLocker lock(&finishedLock_);
        done = std::exchange(finished_, {});
    }
    if (done.isEmpty())
        return;
    bool failed = false;
    for (const BackgroundWrite& write : done) {
        background_.removeOne(write.item);
        ClipItem& item = *write.item;
        if (write.failure) {
            // Kept in memory as any failed write is, and tried again by the retry.
            noteFailure(*write.failure);
            failed = true;
            continue;
        }
        if (item.store_ != this) {
            // Deleted while its bytes were being written: the row goes too.
            unsavedDeletions_ << write.rowId;
            continue;
        }
        item.rowId_ = write.rowId;
        noteTouched(item);
        releasePending(item);
        if (item.isStarred() != write.isStarred || item.createdAt() != write.createdAt ||
            item.uuid() != write.uuid)
            unsavedFields_ << write.item;
    }
    // What waited meanwhile is written now; after a failure, when the retry comes round.
    if (!failed)
        retryUnsaved();
    noteSaved();
}

void ClipboardStore::finishBackgroundWrites()
{
    // A finished write may hand the next one over.
    while (isWritingInBackground()) {
        writer_.waitForDone();
        {
            QMutexLocker lock(&finishedLock_);
            if (finished_.isEmpty())
                return;
        }
        takeBackgroundOutcomes();
    }
}

ClipboardStore::~ClipboardStore()
{
    blockSignals(true);
    reader_.waitForDone();
    finishBackgroundWrites();
    quitting_ = true;
    // A last try at quit, for a file that could not be opened so far and for changes that
    // found no room, whether or not the timer has come round since room came back (nobody
    // listens by now).
    if (hasUnsavedChanges()) {
        if (!retryUnsaved())
            Platform::log().error(
                logCategory, QStringLiteral("The clipboard history could not be saved at quit; "
                                            "%1 copies of this run are lost")
                                 .arg(unsavedCopies()));
    }
    // Records that outlive the store keep their bytes unread; they no longer reach the file.
    for (const auto& item : items_)
        item->store_ = nullptr;
}

ClipItemPtr ClipboardStore::itemWithUuid(const QUuid& uuid) const
{
    for (const auto& item : items()) {
        if (item->uuid() == uuid)
            return item;
    }
    return nullptr;
}

void ClipboardStore::place(const ClipItemPtr& item)
{
    const auto at = std::lower_bound(items_.begin(), items_.end(), item, newerFirst);
    items_.insert(at, item);
}

bool ClipboardStore::insertRow(const ClipItemPtr& item)
{
    if (!database_) {
        item->rowId_ = nextMemoryRow_++;
        return true;
    }
    auto insert = database_->prepare(insertSql);
    if (!insert) {
        noteFailure(database_->lastError());
        if (item->rowId_ >= 0)
            item->rowId_ = -(nextMemoryRow_++);
        return false;
    }
    insert->bind(1, ClipKinds::rawValue(item->kind()))
        .bind(2, item->text())
        .bind(3, item->pendingImage_.value_or(QByteArray()))
        .bind(4, item->pendingRich_.value_or(QByteArray()))
        .bind(5, qint64(item->isStarred() ? 1 : 0))
        .bind(6, ClipDates::seconds(item->createdAt()))
        .bind(7, item->uuid().toString(QUuid::WithoutBraces))
        .bind(8, item->storedBytes());
    if (!insert->run()) {
        noteFailure(*insert->error());
        // Kept in memory, numbered apart from the file's rows, and written again later.
        if (item->rowId_ >= 0)
            item->rowId_ = -(nextMemoryRow_++);
        return false;
    }
    item->rowId_ = database_->lastInsertRowId();
    noteTouched(*item);
    return true;
}

void ClipboardStore::adopt(const ClipItemPtr& item)
{
    const bool written = insertRow(item);
    item->store_ = this;
    place(item);
    if (!written) {
        Platform::log().info(logCategory,
                             QStringLiteral("A copy is kept in memory until it can be written "
                                            "(%1 waiting)")
                                 .arg(unsavedCopies()));
        emit savingChanged();
    }
}

void ClipboardStore::holdBack(const ClipItemPtr& item)
{
    item->store_ = this;
    item->rowId_ = -(nextMemoryRow_++);
    place(item);
}

void ClipboardStore::insert(const ClipItemPtr& item)
{
    if (!item || item->store_)
        return;
    retryUnsaved();
    if (isWritingInBackground() || isBig(*item)) {
        holdBack(item);
        if (!isWritingInBackground())
            writeInBackground(item);
        emit itemsChanged();
        return;
    }
    adopt(item);
    if (database_ && item->rowId_ > 0)
        releasePending(*item);
    noteSaved();
    emit itemsChanged();
}

void ClipboardStore::insert(const QList<ClipItemPtr>& items)
{
    retryUnsaved();
    std::optional<Database::Transaction> transaction;
    if (database_)
        transaction.emplace(*database_);
    QList<ClipItemPtr> adopted;
    bool heldBack = false;
    for (const auto& item : items) {
        if (!item || item->store_)
            continue;
        if (isWritingInBackground() || isBig(*item)) {
            // Written after the others, by the writer thread.
            holdBack(item);
            heldBack = true;
            continue;
        }
        adopt(item);
        adopted << item;
    }
    if (transaction) {
        if (const auto failure = transaction->commit()) {
            // Nothing of the transaction reached the file.
            noteFailure(*failure);
            for (const auto& item : adopted) {
                if (item->rowId_ > 0)
                    item->rowId_ = -(nextMemoryRow_++);
            }
        } else {
            for (const auto& item : adopted) {
                if (item->rowId_ > 0)
                    releasePending(*item);
            }
        }
    }
    if (heldBack)
        retryUnsaved();
    noteSaved();
    emit itemsChanged();
}

void ClipboardStore::remove(const ClipItemPtr& item)
{
    remove(QList<ClipItemPtr>{item});
}

void ClipboardStore::remove(const QList<ClipItemPtr>& items)
{
    retryUnsaved();
    // While a write is under way the deletions wait for it.
    const bool waits = isWritingInBackground();
    std::optional<Database::Transaction> transaction;
    std::optional<Statement> erase;
    if (database_ && !waits) {
        transaction.emplace(*database_);
        erase = database_->prepare(QStringLiteral("DELETE FROM clip_items WHERE id = ?"));
    }
    bool removed = false;
    QList<qint64> rows;
    for (const auto& item : items) {
        if (!item || item->store_ != this)
            continue;
        if (item->rowId_ > 0) {
            rows << item->rowId_;
            if (erase) {
                erase->bind(1, item->rowId_);
                if (!erase->run())
                    noteFailure(*erase->error());
                erase->reset();
            }
        }
        unsavedFields_.removeAll(item);
        items_.removeOne(item);
        item->store_ = nullptr;
        removed = true;
    }
    if (waits) {
        unsavedDeletions_ << rows;
    } else if (database_ && !erase) {
        noteFailure(database_->lastError());
        unsavedDeletions_ << rows;
    } else if (transaction) {
        if (const auto failure = transaction->commit()) {
            noteFailure(*failure);
            unsavedDeletions_ << rows;
        }
    }
    noteSaved();
    if (removed)
        emit itemsChanged();
}

std::optional<QByteArray> ClipboardStore::readBytes(qint64 rowId, Column column)
{
    if (!database_ || rowId <= 0)
        return std::nullopt;
    auto select = database_->prepare(
        column == Column::imageData
            ? QStringLiteral("SELECT image_data FROM clip_items WHERE id = ?")
            : QStringLiteral("SELECT rich_text_data FROM clip_items WHERE id = ?"));
    if (!select)
        return std::nullopt;
    select->bind(1, rowId);
    if (select->step() != Statement::Step::row || select->isNull(0))
        return std::nullopt;
    return select->blob(0);
}

void ClipboardStore::update(const QString& sql, const ClipItem& item, const QVariant& value)
{
    retryUnsaved();
    noteTouched(item);
    if (database_ && item.rowId_ > 0 && isWritingInBackground()) {
        // Written with the others once the write under way is done.
        for (const auto& held : items_) {
            if (held.get() == &item && !unsavedFields_.contains(held))
                unsavedFields_ << held;
        }
    } else if (database_ && item.rowId_ > 0) {
        auto statement = database_->prepare(sql);
        bool written = false;
        if (statement) {
            if (value.typeId() == QMetaType::Double)
                statement->bind(1, value.toDouble());
            else if (value.typeId() == QMetaType::QString)
                statement->bind(1, value.toString());
            else
                statement->bind(1, value.toLongLong());
            statement->bind(2, item.rowId_);
            written = statement->run();
        }
        if (!written) {
            noteFailure(statement ? *statement->error() : database_->lastError());
            for (const auto& held : items_) {
                if (held.get() == &item && !unsavedFields_.contains(held))
                    unsavedFields_ << held;
            }
        }
    }
    noteSaved();
    emit itemsChanged();
}

bool ClipboardStore::writeFields(const ClipItem& item)
{
    auto statement = database_->prepare(QStringLiteral(
        "UPDATE clip_items SET is_starred = ?, created_at = ?, uuid = ? WHERE id = ?"));
    if (!statement) {
        noteFailure(database_->lastError());
        return false;
    }
    statement->bind(1, qint64(item.isStarred() ? 1 : 0))
        .bind(2, ClipDates::seconds(item.createdAt()))
        .bind(3, item.uuid().toString(QUuid::WithoutBraces))
        .bind(4, item.rowId_);
    if (!statement->run()) {
        noteFailure(*statement->error());
        return false;
    }
    return true;
}

void ClipboardStore::writeStarred(const ClipItem& item)
{
    update(QStringLiteral("UPDATE clip_items SET is_starred = ? WHERE id = ?"), item,
           QVariant(qint64(item.isStarred() ? 1 : 0)));
}

void ClipboardStore::writeCreatedAt(ClipItem& item)
{
    // Keep the list in order: take the record out and put it back at its new place.
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (items_.at(i).get() == &item) {
            const ClipItemPtr held = items_.takeAt(i);
            place(held);
            break;
        }
    }
    update(QStringLiteral("UPDATE clip_items SET created_at = ? WHERE id = ?"), item,
           QVariant(ClipDates::seconds(item.createdAt())));
}

void ClipboardStore::writeUuid(const ClipItem& item)
{
    update(QStringLiteral("UPDATE clip_items SET uuid = ? WHERE id = ?"), item,
           QVariant(item.uuid().toString(QUuid::WithoutBraces)));
}
