#include "KavoDock/KavoDockDrag.h"
#include "KavoDockKit/KavoDockDragExport.h"
#include "Platform/Pasteboard.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class KavoDockDragTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        setIdentity(QStringLiteral("com.varnoli.tolvane"));
        sim.paths->setRoot(home.path());
    }
    QTemporaryDir home;
};

void touch(const QString& path, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(KavoDockDragTest, TheCacheIsPrivateAndKeepsADayOldFileButNotOneSecondOlder)
{
    EXPECT_FALSE(QFileInfo::exists(KavoDockDragFiles::directory()));
    ASSERT_TRUE(KavoDockDragFiles::ensureDirectory());
    const QString dir = KavoDockDragFiles::directory();
    EXPECT_EQ(dir, home.path() + QStringLiteral("/.cache/com.varnoli.tolvane/KavoDockDrag"));
    EXPECT_EQ(QFileInfo(dir).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    const QDateTime now = QDateTime::currentDateTime();
    touch(dir + QStringLiteral("/day.png"), now.addSecs(-KavoDockDragExport::cacheLifetime));
    touch(dir + QStringLiteral("/older.png"), now.addSecs(-KavoDockDragExport::cacheLifetime - 1));
    KavoDockDragFiles::tidy(now);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/day.png")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/older.png")));
}

TEST_F(KavoDockDragTest, AnImageIsWrittenOnceAndAHugeDropBecomesAFile)
{
    const auto item = KavoDockItem::image(QByteArray("\x89PNGdata"), QDateTime::currentDateTime());
    const auto first = KavoDockDragFiles::imageFile(item);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->endsWith(QStringLiteral(".png")));
    EXPECT_EQ(KavoDockDragFiles::imageFile(item), first);
    const auto writer = KavoDockPasteboard::writer(item);
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->urls, QList<QUrl>{QUrl::fromLocalFile(*first)});

    QMimeData huge;
    QByteArray bytes(50 * 1000 * 1000 + 1, 'x');
    bytes.replace(0, 4, "\x89PNG");
    huge.setData(QStringLiteral("image/png"), bytes);
    const auto items = KavoDockDrops::items(huge);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().kind, KavoDockKind::file);
    ASSERT_TRUE(items.first().fileURL);
    EXPECT_EQ(QFileInfo(items.first().fileURL->toLocalFile()).size(), bytes.size());
    EXPECT_FALSE(items.first().imageData);
}

// A picture leaves the dock under the name its source gave it, each in a folder of its own, or
// under the dock's stamped name without one; either way with the mode any program gives a new
// file (receivers copy it, mode and all, into the user's folders), in a cache only the user
// can enter.
TEST_F(KavoDockDragTest, APictureLeavesUnderItsOwnNameWithTheUsersUsualMode)
{
    const mode_t mask = ::umask(022);
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray png("\x89PNGharbour");
    const KavoDockItem named = KavoDockItem::image(png, now, QStringLiteral("harbour.png"));
    const KavoDockItem twin = KavoDockItem::image(png + "2", now, QStringLiteral("harbour.png"));
    const KavoDockItem bare = KavoDockItem::image(png, now);
    EXPECT_EQ(named.displayName(), "harbour.png");
    EXPECT_EQ(bare.displayName(), "Image");
    const auto a = KavoDockDragFiles::imageFile(named);
    const auto b = KavoDockDragFiles::imageFile(twin);
    const auto c = KavoDockDragFiles::imageFile(bare);
    ::umask(mask);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(QFileInfo(*a).fileName(), "harbour.png");
    EXPECT_EQ(QFileInfo(*b).fileName(), "harbour.png");
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(QFileInfo(*c).fileName().startsWith("Kavo Dock Image "));
    QFile twinFile(*b);
    ASSERT_TRUE(twinFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(twinFile.readAll(), png + "2");
    for (const QString& path : {*a, *c}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0644)) << path.toStdString();
    }
    for (const QString& folder : {QFileInfo(*a).path(), KavoDockDragFiles::directory()}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode_t(0700)) << folder.toStdString();
    }
    // A day later the named picture's folder is tidied with its file.
    KavoDockDragFiles::tidy(now.addSecs(KavoDockDragExport::cacheLifetime + 60));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(*a).path()));
}

TEST_F(KavoDockDragTest, ACopyPutsTheFileURLTheCachedImageOrTheText)
{
    auto& board = sim.pasteboard->general();
    const QDateTime now = QDateTime::currentDateTime();
    struct Case {
        const char* name;
        KavoDockItem item;
        QString type;
        bool expectsCacheFile;
    };
    const Case cases[] = {
        {"file", KavoDockItem::file(QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf")), now),
         Platform::PasteboardTypes::fileUrl, false},
        {"image", KavoDockItem::image(QByteArray("\xFF\xD8\xFFjpeg"), now),
         Platform::PasteboardTypes::fileUrl, true},
        {"text", KavoDockItem::fromText(QStringLiteral("  kept as is "), now),
         Platform::PasteboardTypes::plainText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto writer = KavoDockPasteboard::writer(c.item);
        ASSERT_TRUE(writer);
        KavoDockPasteboard::copy(*writer);
        const auto data = board.data(c.type);
        ASSERT_TRUE(data);
        if (c.item.kind == KavoDockKind::text)
            EXPECT_EQ(QString::fromUtf8(*data), QStringLiteral("  kept as is "));
        else if (c.expectsCacheFile)
            EXPECT_TRUE(QString::fromUtf8(*data).contains(
                QStringLiteral("KavoDockDrag/Kavo%20Dock%20Image")));
        else
            EXPECT_TRUE(
                QString::fromUtf8(*data).startsWith(QStringLiteral("file:///tmp/report.pdf")));
    }
    // An empty text and a file item without a URL give nothing to copy.
    EXPECT_FALSE(KavoDockPasteboard::writer(KavoDockItem::fromText(QString(), now)));
    KavoDockItem noURL;
    noURL.kind = KavoDockKind::file;
    EXPECT_FALSE(KavoDockPasteboard::writer(noURL));
}
