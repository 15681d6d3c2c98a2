#pragma once

// A small RAII wrapper over SQLite's C API for the object stores ("Clipboard.store",
// "KavoList.store"): a database handle, prepared statements, transactions, the schema version
// in `user_version`, and failures sorted into what a store must treat differently (a damaged
// file against a busy, read-only or unopenable one). Not a platform service: every store opens
// its own `Database`. A database and its statements belong to the thread that opened it.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace Platform::Sqlite {

enum class ErrorKind {
    damaged,  // SQLite calls the file corrupt or not a database
    busy,     // another connection holds a lock
    readOnly, // the file or its folder cannot be written
    cantOpen, // the file cannot be opened or made at all
    other,
};

struct Error {
    int code = 0; // SQLite's primary result code
    ErrorKind kind = ErrorKind::other;
    QString message;
};

ErrorKind kindOf(int resultCode);

// The error for a message: SQLite's own words, else "code <n>".
QString describe(const Error& error);

// Moves a damaged database file and its -wal and -shm companions to the first
// "<path>.damaged-<n>" for which none of the three exists. The new path, or empty when the
// file could not be moved.
QString moveDamagedAside(const QString& path);

class Database;

// A prepared statement. Parameters are numbered from 1, columns from 0. Outlives no database.
class Statement {
public:
    enum class Step { row, done, failed };

    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;
    ~Statement();

    Statement& bind(int index, qint64 value);
    Statement& bind(int index, double value);
    Statement& bind(int index, const QString& value);
    // A null QByteArray binds NULL; an empty, non-null one an empty blob.
    Statement& bind(int index, const QByteArray& value);
    Statement& bindNull(int index);

    Step step();
    // Steps to the end; false when a step failed.
    bool run();
    // Steps to the end, calling `row` at each row (whose columns it reads); false when a step
    // failed, `error()` then saying why.
    bool forEachRow(const std::function<void()>& row);
    void reset();

    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    bool isNull(int column) const;

    // The error of the last failed step.
    const std::optional<Error>& error() const { return error_; }

private:
    friend class Database;
    explicit Statement(sqlite3_stmt* statement);

    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
    std::optional<Error> error_;
};

class Database {
public:
    enum class Mode { readWriteCreate, readWrite, readOnly };

    // Opens the file and reads its schema once, so a damaged file is told at opening, not at
    // the first query.
    // `whileFailed`, when given, runs on a failure while the connection is still open: closing
    // it may remove the file's -wal and -shm companions, which a caller moving a damaged file
    // aside wants to keep.
    static std::optional<Database> open(const QString& path, Mode mode, Error* error = nullptr,
                                        const std::function<void(const Error&)>& whileFailed = {});
    static Database openInMemory();

    Database(Database&&) noexcept = default;
    Database& operator=(Database&&) noexcept = default;
    ~Database();

    // Runs one or more statements without results.
    std::optional<Error> execute(const QString& sql);
    std::optional<Statement> prepare(const QString& sql, Error* error = nullptr);

    std::optional<int> userVersion();
    std::optional<Error> setUserVersion(int version);

    // The file was opened read-only (also when read-write was asked and it cannot be written).
    bool isReadOnly() const;
    qint64 lastInsertRowId() const;
    int changes() const;
    Error lastError() const;
    const QString& path() const { return path_; }

    // A transaction that rolls back unless committed.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();
        bool isActive() const { return active_; }
        std::optional<Error> commit();

    private:
        Database& database_;
        bool active_ = false;
    };

private:
    friend class Statement;
    Database(sqlite3* handle, QString path);

    struct Closer {
        void operator()(sqlite3* handle) const;
    };
    std::unique_ptr<sqlite3, Closer> handle_;
    QString path_;
};

} // namespace Platform::Sqlite
