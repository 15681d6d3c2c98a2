#include "Platform/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Platform::Sqlite;

namespace {

QString pathIn(const QTemporaryDir& dir)
{
    return dir.filePath("test.store");
}

} // namespace

TEST(Sqlite, StoresRowsWithEveryColumnTypeAcrossReopening)
{
    QTemporaryDir dir;
    {
        auto db = Database::open(pathIn(dir), Database::Mode::readWriteCreate);
        ASSERT_TRUE(db);
        ASSERT_FALSE(db->execute("CREATE TABLE t (i INTEGER, r REAL, s TEXT, b BLOB, n BLOB)"));
        ASSERT_FALSE(db->setUserVersion(3));
        auto insert = db->prepare("INSERT INTO t VALUES (?, ?, ?, ?, ?)");
        ASSERT_TRUE(insert);
        insert->bind(1, qint64(1) << 40).bind(2, 0.25).bind(3, QString("héllo ✓"));
        insert->bind(4, QByteArray("\0\1\2", 3)).bind(5, QByteArray());
        EXPECT_TRUE(insert->run());
        EXPECT_EQ(db->lastInsertRowId(), 1);
    }
    auto db = Database::open(pathIn(dir), Database::Mode::readWrite);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->userVersion(), 3);
    auto select = db->prepare("SELECT i, r, s, b, n FROM t");
    ASSERT_TRUE(select);
    ASSERT_EQ(select->step(), Statement::Step::row);
    EXPECT_EQ(select->int64(0), qint64(1) << 40);
    EXPECT_EQ(select->real(1), 0.25);
    EXPECT_EQ(select->text(2), QString("héllo ✓"));
    EXPECT_EQ(select->blob(3), QByteArray("\0\1\2", 3));
    EXPECT_TRUE(select->isNull(4));
    EXPECT_TRUE(select->blob(4).isNull());
    EXPECT_EQ(select->step(), Statement::Step::done);
}

TEST(Sqlite, TransactionRollsBackUnlessCommitted)
{
    auto db = Database::openInMemory();
    ASSERT_FALSE(db.execute("CREATE TABLE t (v INTEGER)"));
    {
        Database::Transaction transaction(db);
        ASSERT_TRUE(transaction.isActive());
        db.execute("INSERT INTO t VALUES (1)");
    }
    {
        Database::Transaction transaction(db);
        db.execute("INSERT INTO t VALUES (2)");
        EXPECT_FALSE(transaction.commit());
    }
    auto count = db.prepare("SELECT group_concat(v) FROM t");
    ASSERT_EQ(count->step(), Statement::Step::row);
    EXPECT_EQ(count->text(0), "2");
}

TEST(Sqlite, TellsDamagedFilesApartFromOtherFailures)
{
    QTemporaryDir dir;
    QFile junk(pathIn(dir));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Error error;
    EXPECT_FALSE(Database::open(pathIn(dir), Database::Mode::readWriteCreate, &error));
    EXPECT_EQ(error.kind, ErrorKind::damaged);

    EXPECT_FALSE(Database::open(dir.filePath("missing/deeper/x.store"),
                                Database::Mode::readWriteCreate, &error));
    EXPECT_EQ(error.kind, ErrorKind::cantOpen);

    auto db = Database::openInMemory();
    Error syntax;
    EXPECT_FALSE(db.prepare("SELEC nothing", &syntax));
    EXPECT_EQ(syntax.kind, ErrorKind::other);
    EXPECT_FALSE(syntax.message.isEmpty());
}

TEST(Sqlite, AReadOnlyFileRefusesWritesAsReadOnly)
{
    QTemporaryDir dir;
    {
        auto db = Database::open(pathIn(dir), Database::Mode::readWriteCreate);
        ASSERT_TRUE(db);
        db->execute("CREATE TABLE t (v INTEGER)");
    }
    auto db = Database::open(pathIn(dir), Database::Mode::readOnly);
    ASSERT_TRUE(db);
    const auto failure = db->execute("INSERT INTO t VALUES (1)");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind, ErrorKind::readOnly);
    EXPECT_EQ(kindOf(5), ErrorKind::busy);
}

// Whatever stands at a store's path that is not a regular file of its own is refused before
// SQLite looks at it, in every mode: a pipe would otherwise hang the open or the first read.
TEST(Sqlite, OpensOnlyARegularFileOrNothing)
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.store");
    ASSERT_TRUE(Database::open(real, Database::Mode::readWriteCreate));
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"a pipe", [](const QString& p) { ::mkfifo(QFile::encodeName(p).constData(), 0600); }},
        {"a link to a pipe",
         [&](const QString& p) {
             ::mkfifo(QFile::encodeName(p + ".pipe").constData(), 0600);
             QFile::link(p + ".pipe", p);
         }},
        {"a link to a store", [&](const QString& p) { QFile::link(real, p); }},
        {"a link to /dev/zero", [](const QString& p) { QFile::link("/dev/zero", p); }},
        {"a folder", [](const QString& p) { QDir().mkpath(p); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("case%1.store").arg(++n));
        c.make(path);
        for (const auto mode : {Database::Mode::readWriteCreate, Database::Mode::readWrite,
                                Database::Mode::readOnly}) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(int(mode)));
            Error error;
            bool heardWhileFailed = false;
            EXPECT_FALSE(
                Database::open(path, mode, &error, [&](const Error&) { heardWhileFailed = true; }));
            EXPECT_EQ(error.kind, ErrorKind::cantOpen);
            EXPECT_TRUE(error.message.contains(QStringLiteral("not a regular file")));
            EXPECT_TRUE(heardWhileFailed);
        }
    }
    // Nothing at the path is still a new store.
    EXPECT_TRUE(Database::open(dir.filePath("new.store"), Database::Mode::readWriteCreate));
}
