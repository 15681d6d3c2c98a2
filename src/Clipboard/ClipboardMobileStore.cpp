#include "Clipboard/ClipboardMobileStore.h"

#include "Platform/Paths.h"
#include "Platform/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString columns =
    QStringLiteral("text, is_starred, created_at, uuid, kind_raw, asset_data, asset_name");

// Seconds since the epoch, with the milliseconds kept.
double seconds(const QDateTime& at)
{
    return double(at.toMSecsSinceEpoch()) / 1000.0;
}

void bindItem(Platform::Sqlite::Statement& statement, const ClipMobileItem& item)
{
    statement.bind(1, item.text)
        .bind(2, qint64(item.isStarred ? 1 : 0))
        .bind(3, seconds(item.createdAt))
        .bind(4, item.uuid.toString(QUuid::WithoutBraces))
        .bind(5, item.kindRaw);
    if (item.assetData)
        statement.bind(6, item.assetData->isNull() ? QByteArray("") : *item.assetData);
    else
        statement.bindNull(6);
    if (item.assetName)
        statement.bind(7, *item.assetName);
    else
        statement.bindNull(7);
}

} // namespace

ClipboardMobileStore::ClipboardMobileStore(Platform::Sqlite::Database database)
    : database_(std::move(database))
{}

QString ClipboardMobileStore::path()
{
    return Platform::paths().dataHome() + u'/' + fileName;
}

std::optional<ClipboardMobileStore> ClipboardMobileStore::makeContainer(QString* error)
{
    return open(path(), error);
}

std::optional<ClipboardMobileStore> ClipboardMobileStore::open(const QString& file, QString* error)
{
    auto fail = [error](const QString& description) {
        if (error)
            *error = QStringLiteral("Could not open the Clipboard store: ") + description;
        return std::nullopt;
    };
    QDir().mkpath(QFileInfo(file).absolutePath());
    Platform::Sqlite::Error failure;
    auto database = Platform::Sqlite::Database::open(
        file, Platform::Sqlite::Database::Mode::readWriteCreate, &failure);
    if (!database)
        return fail(failure.message);
    if (const auto made = database->execute(
            QStringLiteral("CREATE TABLE IF NOT EXISTS clips (text TEXT NOT NULL, is_starred "
                           "INTEGER NOT NULL, created_at REAL NOT NULL, uuid TEXT NOT NULL, "
                           "kind_raw TEXT NOT NULL, asset_data BLOB, asset_name TEXT)")))
        return fail(made->message);
    return ClipboardMobileStore(std::move(*database));
}

std::optional<qint64> ClipboardMobileStore::insert(const ClipMobileItem& item)
{
    auto statement = database_.prepare(QStringLiteral("INSERT INTO clips (") + columns +
                                       QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?)"));
    if (!statement)
        return std::nullopt;
    bindItem(*statement, item);
    if (!statement->run())
        return std::nullopt;
    return database_.lastInsertRowId();
}

bool ClipboardMobileStore::save(const Row& row)
{
    auto statement = database_.prepare(
        QStringLiteral("UPDATE clips SET text = ?, is_starred = ?, created_at = ?, uuid = ?, "
                       "kind_raw = ?, asset_data = ?, asset_name = ? WHERE rowid = ?"));
    if (!statement)
        return false;
    bindItem(*statement, row.item);
    statement->bind(8, row.id);
    return statement->run() && database_.changes() == 1;
}

bool ClipboardMobileStore::remove(qint64 id)
{
    auto statement = database_.prepare(QStringLiteral("DELETE FROM clips WHERE rowid = ?"));
    if (!statement)
        return false;
    statement->bind(1, id);
    return statement->run() && database_.changes() == 1;
}

QList<ClipboardMobileStore::Row> ClipboardMobileStore::rows()
{
    QList<Row> rows;
    auto statement = database_.prepare(QStringLiteral("SELECT rowid, ") + columns +
                                       QStringLiteral(" FROM clips ORDER BY rowid"));
    if (!statement)
        return rows;
    while (statement->step() == Platform::Sqlite::Statement::Step::row) {
        Row row;
        row.id = statement->int64(0);
        ClipMobileItem& item = row.item;
        item.text = statement->text(1);
        item.isStarred = statement->int64(2) != 0;
        item.createdAt =
            QDateTime::fromMSecsSinceEpoch(qRound64(statement->real(3) * 1000.0), Qt::UTC);
        item.uuid = QUuid(statement->text(4));
        item.kindRaw = statement->text(5);
        item.assetData =
            statement->isNull(6) ? std::nullopt : std::optional<QByteArray>(statement->blob(6));
        item.assetName =
            statement->isNull(7) ? std::nullopt : std::optional<QString>(statement->text(7));
        rows.append(std::move(row));
    }
    return rows;
}
