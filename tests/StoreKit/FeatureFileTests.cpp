#include "StoreKit/FeatureFile.h"

#include "Support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace StoreKit;

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

bool isJsonObject(const QByteArray& bytes)
{
    return bytes.startsWith('{');
}

} // namespace

TEST(FeatureFile, ReadsOnlyRegularFilesUpToTheCap)
{
    QTemporaryDir dir;
    const QString regular = dir.filePath(QStringLiteral("a.json"));
    writeFile(regular, "{}");
    const QString fifo = dir.filePath(QStringLiteral("fifo.json"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.json"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString dangling = dir.filePath(QStringLiteral("dangling.json"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), dangling));
    const QString linked = dir.filePath(QStringLiteral("linked.json"));
    ASSERT_TRUE(QFile::link(regular, linked));
    const QString large = dir.filePath(QStringLiteral("large.json"));
    writeFile(large, QByteArray(101, 'x'));

    struct Case {
        QString path;
        qint64 cap;
        FeatureFile::ReadStatus status;
    };
    const Case cases[] = {
        {regular, 100, FeatureFile::ReadStatus::loaded},
        {linked, 100, FeatureFile::ReadStatus::loaded},
        {dir.filePath(QStringLiteral("absent.json")), 100, FeatureFile::ReadStatus::missing},
        {fifo, 100, FeatureFile::ReadStatus::unreadable},
        {zero, 100, FeatureFile::ReadStatus::unreadable},
        {dangling, 100, FeatureFile::ReadStatus::unreadable},
        {dir.path(), 100, FeatureFile::ReadStatus::unreadable},
        {large, 100, FeatureFile::ReadStatus::unreadable},
        {large, 101, FeatureFile::ReadStatus::loaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(FeatureFile::read(c.path, c.cap).status, c.status);
    }
    EXPECT_EQ(FeatureFile::read(regular).bytes, QByteArray("{}"));
}

// A pipe that takes the file's place between a look at the path and the read: another thread
// swaps the two names back and forth, and opens the pipe for writing whenever a reader waits on
// it, so a read that opened the pipe comes back (with nothing) instead of hanging the test.
TEST(FeatureFile, APipeSwappedInIsNeverReadAsTheFile)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("Timer.json")));
    const QByteArray other = QFile::encodeName(dir.filePath(QStringLiteral("other")));
    writeFile(QString::fromUtf8(path), "{\"a\":1}");
    ASSERT_EQ(mkfifo(other.constData(), 0600), 0);

    std::atomic<bool> done = false;
    std::thread swapper([&] {
        while (!done) {
            ::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE);
            for (const QByteArray& name : {path, other}) {
                const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    ::close(writer);
            }
        }
    });
    int loaded = 0;
    std::optional<int> wrongRead;
    // Reads go on past 3000 until one landed on the file: a loaded machine can schedule the
    // swapper so that a long run of reads meets only the pipe.
    for (int i = 0; (i < 3000 || loaded == 0) && i < 300000 && !wrongRead; ++i) {
        const auto result = FeatureFile::read(QString::fromUtf8(path));
        if (result.status == FeatureFile::ReadStatus::loaded)
            ++loaded;
        const bool right = result.status == FeatureFile::ReadStatus::loaded
                               ? result.bytes == QByteArray("{\"a\":1}")
                               : result.status == FeatureFile::ReadStatus::unreadable;
        if (!right)
            wrongRead = i;
    }
    done = true;
    swapper.join();
    EXPECT_EQ(wrongRead, std::nullopt) << "a read took the pipe for the file";
    EXPECT_GT(loaded, 0);
}

TEST(FeatureFile, WriteMovesAnUnreadableFileAsideOnceAndKeepsAReadableOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Feature.json"));

    // A file that decodes is replaced in place.
    writeFile(path, "{\"old\":1}");
    auto result = FeatureFile::write(path, "{\"new\":1}", isJsonObject);
    EXPECT_TRUE(result.written);
    EXPECT_TRUE(result.movedAsidePath.isEmpty());
    EXPECT_EQ(readFile(path), QByteArray("{\"new\":1}"));

    // Two damaged files in a row go to ".unreadable", then ".unreadable.2", bytes intact.
    writeFile(path, "garbage one");
    result = FeatureFile::write(path, "{}", isJsonObject);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.movedAsidePath, path + QStringLiteral(".unreadable"));
    writeFile(path, "garbage two");
    result = FeatureFile::write(path, "{}", isJsonObject);
    EXPECT_EQ(result.movedAsidePath, path + QStringLiteral(".unreadable.2"));
    EXPECT_EQ(readFile(path + QStringLiteral(".unreadable")), QByteArray("garbage one"));
    EXPECT_EQ(readFile(path + QStringLiteral(".unreadable.2")), QByteArray("garbage two"));
    EXPECT_EQ(readFile(path), QByteArray("{}"));
}

TEST(FeatureFile, WritesNothingWhereTheOldFileCannotBeKept)
{
    QTemporaryDir dir;

    // A folder in the file's place is never replaced.
    const QString folder = dir.filePath(QStringLiteral("Folder.json"));
    QDir().mkpath(folder);
    EXPECT_FALSE(FeatureFile::write(folder, "{}", isJsonObject).written);

    // A FIFO is left alone: nothing is read from it and nothing is written.
    const QString fifo = dir.filePath(QStringLiteral("Fifo.json"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(FeatureFile::write(fifo, "{}", isJsonObject).written);

    // An unreadable file in a folder that refuses the move stays as it was.
    if (geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QDir().mkpath(locked);
        const QString path = locked + QStringLiteral("/Feature.json");
        writeFile(path, "garbage");
        ASSERT_EQ(chmod(QFile::encodeName(locked).constData(), 0500), 0);
        EXPECT_FALSE(FeatureFile::write(path, "{}", isJsonObject).written);
        chmod(QFile::encodeName(locked).constData(), 0700);
        EXPECT_EQ(readFile(path), QByteArray("garbage"));
    }
}

TEST(FeatureFile, AFailedWriteOverAnExistingFileKeepsItsBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Feature.json"));
    writeFile(path, "{\"kept\":1}");
    {
        const FileSizeLimit full(4);
        EXPECT_FALSE(FeatureFile::write(path, "{\"replacement\":1}", isJsonObject).written);
    }
    EXPECT_EQ(readFile(path), QByteArray("{\"kept\":1}"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A feature file that is a link (a dotfile manager's) is read through, but the write never
// lands where the link points: the link goes aside as it is, and a file of our own takes its
// place, keeping what was read.
TEST(FeatureFile, AWriteNeverGoesThroughALink)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("dotfiles/Feature.json"));
    QDir().mkpath(QFileInfo(target).path());
    writeFile(target, "{\"old\":1}");
    const QString path = dir.filePath(QStringLiteral("Feature.json"));
    ASSERT_TRUE(QFile::link(target, path));

    EXPECT_EQ(FeatureFile::read(path).bytes, QByteArray("{\"old\":1}"));
    const auto result = FeatureFile::write(path, "{\"new\":1}", isJsonObject);
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.movedAsidePath, path + QStringLiteral(".unreadable"));
    EXPECT_TRUE(QFileInfo(result.movedAsidePath).isSymLink());
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readFile(path), QByteArray("{\"new\":1}"));
    EXPECT_EQ(readFile(target), QByteArray("{\"old\":1}"));
}
