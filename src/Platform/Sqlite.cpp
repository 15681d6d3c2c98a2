#include "Platform/Sqlite.h"

#include "FileKit/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Sqlite {

QString describe(const Error& error)
{
    return error.message.isEmpty() ? QStringLiteral("code %1").arg(error.code) : error.message;
}

QString moveDamagedAside(const QString& path)
{
    const auto taken = [](const QString& candidate) {
        return QFileInfo::exists(candidate) || QFileInfo::exists(candidate + "-wal") ||
               QFileInfo::exists(candidate + "-shm");
    };
    QString target;
    for (int n = 1; target.isEmpty() || taken(target); ++n)
        target = path + QStringLiteral(".damaged-%1").arg(n);
    if (!QFile::rename(path, target))
        return {};
    for (const char* companion : {"-wal", "-shm"}) {
        const QString from = path + QLatin1String(companion);
        if (QFileInfo::exists(from))
            QFile::rename(from, target + QLatin1String(companion));
    }
    return target;
}

ErrorKind kindOf(int resultCode)
{
    switch (resultCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return ErrorKind::damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorKind::busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return ErrorKind::readOnly;
    case SQLITE_CANTOPEN:
        return ErrorKind::cantOpen;
    default:
        return ErrorKind::other;
    }
}

namespace {

Error errorOf(sqlite3* handle, int code)
{
    Error error;
    error.code = code & 0xff;
    error.kind = kindOf(code);
    error.message = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code));
    return error;
}

void report(Error* target, Error error)
{
    if (target)
        *target = std::move(error);
}

} // namespace

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

void Database::Closer::operator()(sqlite3* handle) const
{
    // Statements are finalized before their database by ownership order; v2 also copes with
    // any left over.
    sqlite3_close_v2(handle);
}

Statement::Statement(sqlite3_stmt* statement) : statement_(statement) {}

Statement::~Statement() = default;

Statement& Statement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(statement_.get(), index, value);
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    sqlite3_bind_double(statement_.get(), index, value);
    return *this;
}

Statement& Statement::bind(int index, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text64(statement_.get(), index, utf8.constData(), sqlite3_uint64(utf8.size()),
                        SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& value)
{
    if (value.isNull())
        return bindNull(index);
    sqlite3_bind_blob64(statement_.get(), index, value.constData(), sqlite3_uint64(value.size()),
                        SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int index)
{
    sqlite3_bind_null(statement_.get(), index);
    return *this;
}

Statement::Step Statement::step()
{
    const int code = sqlite3_step(statement_.get());
    if (code == SQLITE_ROW)
        return Step::row;
    if (code == SQLITE_DONE)
        return Step::done;
    error_ = errorOf(sqlite3_db_handle(statement_.get()), code);
    return Step::failed;
}

bool Statement::run()
{
    return forEachRow([] {});
}

bool Statement::forEachRow(const std::function<void()>& row)
{
    for (;;) {
        switch (step()) {
        case Step::row:
            row();
            continue;
        case Step::done:
            return true;
        case Step::failed:
            return false;
        }
    }
}

void Statement::reset()
{
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
    error_.reset();
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(statement_.get(), column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(statement_.get(), column);
}

QString Statement::text(int column) const
{
    const auto* bytes = sqlite3_column_text(statement_.get(), column);
    const int size = sqlite3_column_bytes(statement_.get(), column);
    return QString::fromUtf8(reinterpret_cast<const char*>(bytes), size);
}

QByteArray Statement::blob(int column) const
{
    if (isNull(column))
        return {};
    const void* bytes = sqlite3_column_blob(statement_.get(), column);
    const int size = sqlite3_column_bytes(statement_.get(), column);
    if (size == 0)
        return QByteArray("", 0);
    return QByteArray(static_cast<const char*>(bytes), size);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

Database::Database(sqlite3* handle, QString path) : handle_(handle), path_(std::move(path)) {}

Database::~Database() = default;

std::optional<Database> Database::open(const QString& path, Mode mode, Error* error,
                                       const std::function<void(const Error&)>& whileFailed)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::readWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::readWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::readOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    // SQLite opens whatever it finds without looking: a pipe in the file's place would hang the
    // open (read-only) or the first read for ever, a link could make it write through to
    // another file. Only a regular file of its own, or nothing yet, is a database.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        const Error failure{SQLITE_CANTOPEN, ErrorKind::cantOpen,
                            QStringLiteral("%1 is not a regular file").arg(path)};
        if (whileFailed)
            whileFailed(failure);
        report(error, failure);
        return std::nullopt;
    }
    // A store holds the user's data: made for the owner alone, and an older one (with the
    // journal files SQLite gives the database's mode) narrowed before it is opened to write.
    if (mode != Mode::readOnly && FileKit::isPrivate(path)) {
        const QByteArray native = QFile::encodeName(path);
        if (mode == Mode::readWriteCreate) {
            const int made = ::open(native.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (made >= 0)
                ::close(made);
        }
        for (const QString& file :
             {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm"),
              path + QStringLiteral("-journal")})
            FileKit::narrowFile(file);
        FileKit::narrowFoldersOf(path);
    }
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &raw, flags, nullptr);
    Database database(raw, path);
    if (code != SQLITE_OK) {
        const Error failure = errorOf(raw, code);
        if (whileFailed)
            whileFailed(failure);
        report(error, failure);
        return std::nullopt;
    }
    sqlite3_extended_result_codes(raw, 0);
    // Reading the schema is what tells a damaged or foreign file.
    if (auto failure = database.execute(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        if (whileFailed)
            whileFailed(*failure);
        report(error, *failure);
        return std::nullopt;
    }
    return database;
}

Database Database::openInMemory()
{
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return Database(raw, QStringLiteral(":memory:"));
}

std::optional<Error> Database::execute(const QString& sql)
{
    const int code =
        sqlite3_exec(handle_.get(), sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return errorOf(handle_.get(), code);
    return std::nullopt;
}

std::optional<Statement> Database::prepare(const QString& sql, Error* error)
{
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int code =
        sqlite3_prepare_v2(handle_.get(), utf8.constData(), int(utf8.size()), &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        report(error, errorOf(handle_.get(), code));
        return std::nullopt;
    }
    return Statement(raw);
}

std::optional<int> Database::userVersion()
{
    auto statement = prepare(QStringLiteral("PRAGMA user_version"));
    if (!statement || statement->step() != Statement::Step::row)
        return std::nullopt;
    return int(statement->int64(0));
}

std::optional<Error> Database::setUserVersion(int version)
{
    return execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

bool Database::isReadOnly() const
{
    return sqlite3_db_readonly(handle_.get(), "main") == 1;
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(handle_.get());
}

int Database::changes() const
{
    return sqlite3_changes(handle_.get());
}

Error Database::lastError() const
{
    return errorOf(handle_.get(), sqlite3_errcode(handle_.get()));
}

Database::Transaction::Transaction(Database& database) : database_(database)
{
    active_ = !database_.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Database::Transaction::~Transaction()
{
    if (active_)
        database_.execute(QStringLiteral("ROLLBACK"));
}

std::optional<Error> Database::Transaction::commit()
{
    if (!active_)
        return Error{SQLITE_MISUSE, ErrorKind::other, QStringLiteral("no transaction")};
    if (auto failure = database_.execute(QStringLiteral("COMMIT")))
        return failure;
    active_ = false;
    return std::nullopt;
}

} // namespace Platform::Sqlite
