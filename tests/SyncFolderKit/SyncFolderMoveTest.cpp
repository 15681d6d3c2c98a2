#include "Platform/SyncFolderMove.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

using Kind = Platform::SyncFolderMoveError::Kind;

namespace {

// The cases' set-ups reach the fixture's folders from their own lambdas.
class SyncFolderMoveTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        from = temp.filePath(QStringLiteral("data/Tolvane/Sync"));
        to = temp.filePath(QStringLiteral("home/Sync/Tolvane"));
    }
    void write(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Every entry under `folder` with its kind and bytes, so "as it was" can be compared.
    static QStringList tree(const QString& folder)
    {
        QStringList entries;
        QDirIterator walk(folder,
                          QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            walk.next();
            const QFileInfo info = walk.fileInfo();
            QString line = walk.filePath().mid(folder.size());
            if (info.isSymLink())
                line += QStringLiteral(" -> ") + info.symLinkTarget();
            else if (info.isDir())
                line += u'/';
            else {
                QFile file(walk.filePath());
                line += u' ' + QString::fromUtf8(file.open(QIODevice::ReadOnly)
                                                     ? file.readAll().toHex()
                                                     : QByteArray("unreadable"));
            }
            entries.append(line);
        }
        entries.sort();
        return entries;
    }
    // A sync folder as Tolvane leaves it: per-device files, an asset, a shared item.
    void fill() const
    {
        write(from + QStringLiteral("/Documents/ClipboardSync/here.json"), "{\"clips\":[1]}");
        write(from + QStringLiteral("/Documents/ClipboardSync/Assets/ab12.png"), "png bytes");
        write(from + QStringLiteral("/Documents/KavoShare/Items/1F/item.json"), "{\"name\":1}");
        write(from + QStringLiteral("/Documents/KavoShare/Items/1F/Photo roll.bin"),
              QByteArray(200000, 'x'));
        QDir().mkpath(from + QStringLiteral("/Documents/WorldClockSync"));
    }

    QTemporaryDir temp;
    QString from;
    QString to;
};

TEST_F(SyncFolderMoveTest, IntoAFolderThatHoldsNothingTheOldFolderIsRenamed)
{
    fill();
    const QStringList before = tree(from);
    QDir().mkpath(to + QStringLiteral("/Documents"));
    const auto result = Platform::moveSyncFolder(from, to);
    EXPECT_EQ(result.error, std::nullopt) << result.error->path.toStdString();
    EXPECT_TRUE(result.renamed);
    EXPECT_EQ(tree(to), before);
    EXPECT_FALSE(QFileInfo::exists(from));
}

TEST_F(SyncFolderMoveTest, IntoAFolderAnotherComputerFilledEverythingIsCopiedCheckedAndMerged)
{
    fill();
    const QString mine = from + QStringLiteral("/Documents/ClipboardSync/here.json");
    ASSERT_EQ(::chmod(QFile::encodeName(mine).constData(), 0640), 0);
    struct stat old {};
    ASSERT_EQ(::stat(QFile::encodeName(mine).constData(), &old), 0);
    const QStringList before = tree(from);
    // The other computer's file, and the asset it already brought with the same bytes.
    write(to + QStringLiteral("/Documents/ClipboardSync/there.json"), "{\"clips\":[2]}");
    write(to + QStringLiteral("/Documents/ClipboardSync/Assets/ab12.png"), "png bytes");

    const auto result = Platform::moveSyncFolder(from, to);
    EXPECT_EQ(result.error, std::nullopt) << result.error->path.toStdString();
    EXPECT_FALSE(result.renamed);
    EXPECT_TRUE(result.leftBehind.isEmpty());
    QStringList expected = before;
    expected.append(QStringLiteral("/Documents/ClipboardSync/there.json ") +
                    QString::fromUtf8(QByteArray("{\"clips\":[2]}").toHex()));
    expected.sort();
    EXPECT_EQ(tree(to), expected);
    EXPECT_FALSE(QFileInfo::exists(from));

    // The copy keeps the file's time, narrows its mode to the owner's (a sync file is the
    // user's data), and leaves no temporary file behind.
    struct stat copied {};
    ASSERT_EQ(::stat(QFile::encodeName(to + QStringLiteral("/Documents/ClipboardSync/here.json"))
                         .constData(),
                     &copied),
              0);
    EXPECT_EQ(copied.st_mode & 0777, 0600u);
    EXPECT_EQ(copied.st_mtim.tv_sec, old.st_mtim.tv_sec);
    for (const QString& line : tree(to))
        EXPECT_FALSE(line.contains(QStringLiteral(".tmp"))) << line.toStdString();
}

TEST_F(SyncFolderMoveTest, ARefusedMoveLeavesBothFoldersAsTheyWereAndSaysWhy)
{
    struct Case {
        const char* name;
        std::function<void(SyncFolderMoveTest&)> arrange;
        QString target; // relative to the scratch folder, or absolute when it begins with "/"
        Kind says;
    };
    const Case cases[] = {
        {"the new folder inside the old one",
         {},
         QStringLiteral("data/Tolvane/Sync/Inner"),
         Kind::targetInsideSource},
        {"the old folder inside the new one", {}, QStringLiteral("data"), Kind::sourceInsideTarget},
        {"a file where the folder should be",
         [](SyncFolderMoveTest& t) { t.write(t.to, "a file"); },
         {},
         Kind::targetNotFolder},
        {"a file both hold with different bytes",
         [](SyncFolderMoveTest& t) {
             t.write(t.to + QStringLiteral("/Documents/ClipboardSync/here.json"), "older");
         },
         {},
         Kind::contentsDiffer},
        {"a folder where the old one has a file",
         [](SyncFolderMoveTest& t) {
             QDir().mkpath(t.to + QStringLiteral("/Documents/KavoShare/Items/1F/item.json"));
         },
         {},
         Kind::contentsDiffer},
        {"a link in the old folder",
         [](SyncFolderMoveTest& t) {
             ASSERT_TRUE(QFile::link(t.temp.path(),
                                     t.from + QStringLiteral("/Documents/KavoShare/escape")));
         },
         {},
         Kind::specialEntry},
        {"a relative path", {}, QStringLiteral("/relative"), Kind::notFullPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(temp.path()).removeRecursively();
        QDir().mkpath(temp.path());
        fill();
        if (c.arrange)
            c.arrange(*this);
        QString target = to;
        if (c.target == QLatin1String("/relative"))
            target = QStringLiteral("Sync/Tolvane");
        else if (!c.target.isEmpty())
            target = temp.filePath(c.target);
        const QStringList oldBefore = tree(from);
        const QStringList newBefore = tree(to);
        const bool newExisted = QFileInfo::exists(to);

        const auto result = Platform::moveSyncFolder(from, target);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->kind, c.says) << result.error->path.toStdString();
        EXPECT_EQ(tree(from), oldBefore);
        EXPECT_EQ(tree(to), newBefore);
        EXPECT_EQ(QFileInfo::exists(to), newExisted);
    }
}

TEST_F(SyncFolderMoveTest, ACopyThatFailsHalfwayUndoesWhatItMade)
{
    // A new folder whose path is so long that the old folder's deepest entry cannot be named
    // under it (the system's path limit), while the shallow ones can: the copy begins, then
    // fails. Permissions would not stop a test run by the superuser.
    const QString segment(200, u'd');
    QString deep;
    for (int i = 0; i < 8; ++i)
        deep += u'/' + segment;
    fill();
    write(from + QStringLiteral("/Documents/KavoShare/Items") + deep + QStringLiteral("/x"),
          "deep");
    to = temp.path();
    for (int i = 0; i < 15; ++i)
        to += u'/' + segment;
    ASSERT_TRUE(QDir().mkpath(to));
    write(to + QStringLiteral("/Documents/ClipboardSync/there.json"), "peer");
    const QStringList oldBefore = tree(from);
    const QStringList newBefore = tree(to);

    const auto result = Platform::moveSyncFolder(from, to);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->kind, Kind::notCopied) << result.error->path.toStdString();
    EXPECT_EQ(result.error->systemError, ENAMETOOLONG);
    EXPECT_EQ(tree(from), oldBefore);
    EXPECT_EQ(tree(to), newBefore);
}

TEST_F(SyncFolderMoveTest, TheSameFolderOrNoFolderYetMovesNothing)
{
    fill();
    const QStringList before = tree(from);
    const QString link = temp.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(from, link));
    for (const QString& same : {from, from + u'/', link}) {
        SCOPED_TRACE(same.toStdString());
        const auto result = Platform::moveSyncFolder(from, same);
        EXPECT_EQ(result.error, std::nullopt);
        EXPECT_EQ(tree(from), before);
    }
    // An old folder that was never made: the new one is made, nothing else happens.
    const auto result = Platform::moveSyncFolder(temp.filePath(QStringLiteral("never")), to);
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_TRUE(QFileInfo(to).isDir());
}

} // namespace
