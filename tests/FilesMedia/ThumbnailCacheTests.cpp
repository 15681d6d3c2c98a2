#include "Platform/linux/xdg/FreedesktopThumbnails.h"
#include "Support/IconTheme.h"
#include "Support/SimPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using Platform::linux_backend::FreedesktopThumbnails;

namespace {

QImage filled(QSize size, const QColor& color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

void writePng(const QString& path, const QImage& image)
{
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

void writePdf(const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 200, 200), Qt::red);
}

QColor centre(const QImage& image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The thumbnail the cache holds for `path` at the "normal" size, with its freshness keys.
struct Cached {
    QString file;
    QImage image;
    QString uri;
    QString mtime;
};
Cached cachedFor(const QString& root, const QString& path)
{
    Cached c;
    c.file = FreedesktopThumbnails::cacheFile(root, FreedesktopThumbnails::uriOf(path),
                                              QStringLiteral("normal"));
    c.image = QImageReader(c.file).read();
    c.uri = c.image.text(QStringLiteral("Thumb::URI"));
    c.mtime = c.image.text(QStringLiteral("Thumb::MTime"));
    return c;
}

} // namespace

class ThumbnailCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath(QStringLiteral("cache/thumbnails"));
        files = dir.filePath(QStringLiteral("files"));
        ASSERT_TRUE(QDir().mkpath(files));
    }
    QString file(const QString& name) const { return files + u'/' + name; }

    QTemporaryDir dir;
    QString root;
    QString files;
};

TEST_F(ThumbnailCacheTest, AFreshCachedPictureIsUsedAndAStaleOneIsMadeAgain)
{
    const QString path = file(QStringLiteral("photo.png"));
    writePng(path, filled({400, 300}, Qt::red));
    const QString mtime = QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch());
    const QString cacheFile = FreedesktopThumbnails::cacheFile(
        root, FreedesktopThumbnails::uriOf(path), QStringLiteral("normal"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cacheFile).path()));

    struct Case {
        const char* name;
        QString uri;
        QString mtime;
        QColor expected;
    } cases[] = {
        {"fresh", QString::fromUtf8(FreedesktopThumbnails::uriOf(path)), mtime, Qt::blue},
        {"another second", QString::fromUtf8(FreedesktopThumbnails::uriOf(path)),
         QString::number(mtime.toLongLong() - 1), Qt::red},
        {"another file", QStringLiteral("file:///elsewhere.png"), mtime, Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage planted = filled({128, 96}, Qt::blue);
        planted.setText(QStringLiteral("Thumb::URI"), c.uri);
        planted.setText(QStringLiteral("Thumb::MTime"), c.mtime);
        QFile::remove(cacheFile);
        writePng(cacheFile, planted);
        const QImage image = FreedesktopThumbnails::lookUp(root, path, 120);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(centre(image), c.expected);
        // Whatever was used, the cache now holds a fresh picture of the file.
        const Cached after = cachedFor(root, path);
        EXPECT_EQ(after.uri.toUtf8(), FreedesktopThumbnails::uriOf(path));
        EXPECT_EQ(after.mtime, mtime);
    }
}

TEST_F(ThumbnailCacheTest, AMadePictureIsWrittenBackPrivatelyAndWhole)
{
    const QString path = file(QStringLiteral("Holiday photo #1.png"));
    writePng(path, filled({1000, 500}, Qt::green));
    const QImage image = FreedesktopThumbnails::lookUp(root, path, 120);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(std::max(image.width(), image.height()), 128); // the "normal" size

    const Cached cached = cachedFor(root, path);
    ASSERT_FALSE(cached.image.isNull());
    EXPECT_EQ(cached.uri.toUtf8(), FreedesktopThumbnails::uriOf(path));
    EXPECT_TRUE(cached.uri.contains(QLatin1String("%20")));
    EXPECT_EQ(cached.mtime, QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(cached.file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(cached.file).path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nothing but the finished picture is left in the folder.
    EXPECT_EQ(QDir(QFileInfo(cached.file).path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ThumbnailCacheTest, EachKindOfFileGetsAPictureOrNoneAtOnce)
{
    writePng(file(QStringLiteral("a.png")), filled({64, 64}, Qt::red));
    writePdf(file(QStringLiteral("a.pdf")));
    QFile broken(file(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG\r\n\x1a\n not really");
    broken.close();
    QFile movie(file(QStringLiteral("clip.mp4")));
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
    movie.write(QByteArray(4096, '\0'));
    movie.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(file(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    QFile sparse(file(QStringLiteral("huge.png")));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize(qint64(10) * 1024 * 1024 * 1024));
    sparse.close();
    // A damaged document of gigabytes held poppler for minutes; the bound refuses it unread.
    QFile hugePdf(file(QStringLiteral("huge.pdf")));
    ASSERT_TRUE(hugePdf.open(QIODevice::WriteOnly));
    hugePdf.write("%PDF-1.4\n");
    ASSERT_TRUE(hugePdf.resize(qint64(10) * 1024 * 1024 * 1024));
    hugePdf.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(file(QStringLiteral("pipe.pdf"))).constData(), 0600), 0);

    struct Case {
        const char* name;
        bool picture;
    } cases[] = {
        {"a.png", true},       {"a.pdf", true},     {"broken.png", false},
        {"clip.mp4", false},   {"pipe.png", false}, {"huge.png", false},
        {"absent.png", false}, {"huge.pdf", false}, {"pipe.pdf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QString::fromLatin1(c.name));
        const QImage image = FreedesktopThumbnails::lookUp(root, path, 256);
        EXPECT_EQ(!image.isNull(), c.picture);
        // No failure is remembered: the next look asks afresh.
        EXPECT_EQ(QFileInfo::exists(FreedesktopThumbnails::cacheFile(
                      root, FreedesktopThumbnails::uriOf(path), QStringLiteral("large"))),
                  c.picture);
    }
    const QImage page = FreedesktopThumbnails::lookUp(root, file(QStringLiteral("a.pdf")), 256);
    EXPECT_EQ(centre(page), QColor(Qt::white)); // the red square is in the top corner
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::red));
}

TEST_F(ThumbnailCacheTest, BucketsAreTheCachesSizeFolders)
{
    struct Case {
        int side;
        const char* folder;
        int pixels;
    } cases[] = {{1, "normal", 128},    {128, "normal", 128},    {129, "large", 256},
                 {312, "x-large", 512}, {600, "xx-large", 1024}, {5000, "xx-large", 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const auto bucket = FreedesktopThumbnails::bucketFor(c.side);
        EXPECT_EQ(bucket.folder, QLatin1String(c.folder));
        EXPECT_EQ(bucket.pixels, c.pixels);
    }
}

TEST_F(ThumbnailCacheTest, RepliesComeOnTheMainThreadOnlyToLiveAskers)
{
    writePng(file(QStringLiteral("a.png")), filled({300, 200}, Qt::red));
    FreedesktopThumbnails thumbnails([this] { return root; });
    QObject alive;
    auto gone = std::make_unique<QObject>();
    QImage got;
    bool onMain = false;
    int late = 0;
    thumbnails.thumbnail(file(QStringLiteral("a.png")), QSize(60, 60), &alive,
                         [&](const QImage& image) {
                             got = image;
                             onMain = QThread::currentThread() == qApp->thread();
                         });
    thumbnails.thumbnail(file(QStringLiteral("a.png")), QSize(60, 60), gone.get(),
                         [&](const QImage&) { ++late; });
    gone.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !got.isNull(); }, 10000));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(got.width(), 60);
    EXPECT_NEAR(got.height(), 40, 1);
    ASSERT_TRUE(QTest::qWaitFor([] { return FreedesktopThumbnails::idleForTesting(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(late, 0);
}

// Painting waits on Qt's global pool: a thumbnail made there would hold every paint behind
// it. Here the pool's only thread is held, as a paint's wait would find it, and the thumbnail
// still comes.
TEST_F(ThumbnailCacheTest, ThumbnailsNeverWaitOnQtsGlobalPool)
{
    writePng(file(QStringLiteral("a.png")), filled({300, 200}, Qt::red));
    QThreadPool& global = *QThreadPool::globalInstance();
    const int threads = global.maxThreadCount();
    global.setMaxThreadCount(1);
    QSemaphore held;
    global.start([&held] { held.acquire(); });
    FreedesktopThumbnails thumbnails([this] { return root; });
    QObject context;
    QImage got;
    thumbnails.thumbnail(file(QStringLiteral("a.png")), QSize(60, 60), &context,
                         [&](const QImage& image) { got = image; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !got.isNull(); }, 10000));
    held.release();
    global.waitForDone();
    global.setMaxThreadCount(threads);
}

// A type's icon comes from the icon theme on a worker, once per run: the first ask answers at
// once with nothing and tells the asker when it is in. A named pipe planted as another type's
// icon (any program may write the theme folders) is refused, never waited on: that type's
// asker hears back too, and its icon is none.
TEST_F(ThumbnailCacheTest, TypeIconsArriveAsideAndAPipeIsRefused)
{
    const QString icons = dir.filePath(QStringLiteral("icons"));
    const IconTheme theme(icons, QStringLiteral("TypeIconTest"),
                          QStringLiteral("128x128/mimetypes"), 128);
    ASSERT_TRUE(theme.addPicture(QStringLiteral("application-zip"), Qt::red));
    ASSERT_TRUE(theme.addPipe(QStringLiteral("text-plain")));
    const IconThemeInUse inUse(icons, QStringLiteral("TypeIconTest"));
    FreedesktopThumbnails thumbnails([this] { return root; });

    struct Case {
        QString type;
        bool hasIcon;
    };
    const Case cases[] = {{QStringLiteral("application/zip"), true},
                          {QStringLiteral("text/plain"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        QObject asker;
        int arrivals = 0;
        // Asked twice before it is in, as a view painting twice would: told once.
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(thumbnails.typeIcon(c.type, &asker, [&arrivals] { ++arrivals; }).isNull());
        EXPECT_TRUE(QTest::qWaitFor([&] { return arrivals > 0; }, 10000));
        QTest::qWait(50);
        EXPECT_EQ(arrivals, 1);
        const QIcon icon = thumbnails.typeIcon(c.type, &asker, [&arrivals] { ++arrivals; });
        EXPECT_EQ(icon.isNull(), !c.hasIcon);
        if (c.hasIcon) {
            EXPECT_EQ(centre(icon.pixmap(QSize(64, 64)).toImage()), QColor(Qt::red));
        }
        QTest::qWait(50);
        EXPECT_EQ(arrivals, 1); // read once: a later ask is answered from what was read
    }
}
