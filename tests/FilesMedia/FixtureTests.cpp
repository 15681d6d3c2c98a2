#include "Files/DesktopFixtures.h"
#include "MovieProbe.h"
#include "Platform/FileMetadata.h"
#include "Platform/linux/files/StatxFileMetadata.h"
#include "Platform/linux/modules/LibavMovieWriter.h"
#include "Support/SimPlatform.h"

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <cerrno>
#include <sys/xattr.h>

class DesktopFixturesTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The fixtures write real files: real movies and real extended attributes.
        Platform::Services services;
        services.movieWriter = std::make_shared<Platform::linux_backend::LibavMovieWriter>();
        services.fileMetadata = std::make_shared<Platform::linux_backend::StatxFileMetadata>();
        Platform::install(std::move(services));
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(DesktopFixturesTest, PicturesHaveTheFormatAndPixelSizeAsked)
{
    struct Case {
        const char* name;
        QSize size;
        bool jpeg;
        const char* format;
    } cases[] = {
        {"a.jpg", {640, 480}, true, "jpeg"},
        {"b.png", {120, 60}, false, "png"},
        {"c.png", {1, 1}, false, "png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopFixtures::image(path(c.name), Qt::darkCyan, QStringLiteral("Sample"), c.size,
                               c.jpeg);
        QImageReader reader(path(c.name));
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        EXPECT_EQ(reader.size(), c.size);
    }
    // The caption: at least 10 points, a ninth of the height above that.
    struct Font {
        int height;
        int pixels;
    } fonts[] = {{60, 10}, {89, 10}, {99, 11}, {560, 62}, {900, 100}};
    for (const Font& f : fonts) {
        SCOPED_TRACE(f.height);
        EXPECT_EQ(DesktopFixtures::captionPixelSize(f.height), f.pixels);
    }
}

TEST_F(DesktopFixturesTest, ThePdfIsOnePageWithFourteenNumberedLines)
{
    DesktopFixtures::pdf(path("Report.pdf"), QStringLiteral("Quarterly Report"));
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path("Report.pdf"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 1);
    std::unique_ptr<Poppler::Page> page = document->page(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pageSizeF(), DesktopFixtures::pdfPagePoints);
    const QString text = page->text(QRectF());
    EXPECT_TRUE(text.contains(QLatin1String("Quarterly Report")));
    EXPECT_TRUE(text.contains(QLatin1String("Line 1 of the test document")));
    EXPECT_TRUE(text.contains(QLatin1String("Line 14 of the test document")));
    EXPECT_FALSE(text.contains(QLatin1String("Line 15")));
    // Line 14 sits lowest, 86 points above the bottom edge (poppler measures from the top).
    const auto boxes = page->textList();
    double line14 = -1;
    for (const auto& box : boxes) {
        if (box->text() == QLatin1String("14"))
            line14 = box->boundingBox().bottom();
    }
    EXPECT_NEAR(line14, DesktopFixtures::pdfPagePoints.height() - 86, 4);
}

TEST_F(DesktopFixturesTest, OnlyAMarkedScreenshotCarriesTheScreenCaptureAttribute)
{
    const QByteArray probe = QFile::encodeName(path("probe"));
    QFile(path("probe")).open(QIODevice::WriteOnly);
    if (::lsetxattr(probe.constData(), "user.tolvane.probe", "1", 1, 0) != 0 &&
        (errno == ENOTSUP || errno == EPERM))
        GTEST_SKIP() << "this file system refuses user extended attributes";

    DesktopFixtures::screenshot(path("marked.png"), true);
    DesktopFixtures::screenshot(path("plain.png"), false);
    EXPECT_EQ(QImageReader(path("marked.png")).size(), DesktopFixtures::screenshotSize);
    char buffer[64];
    const ssize_t size =
        ::lgetxattr(QFile::encodeName(path("marked.png")).constData(),
                    Platform::FileMetadata::screenCaptureAttribute, buffer, sizeof buffer);
    ASSERT_GT(size, 0);
    EXPECT_EQ(QByteArray(buffer, int(size)),
              Platform::FileMetadata::binaryPropertyListBoolean(true));
    EXPECT_LT(::lgetxattr(QFile::encodeName(path("plain.png")).constData(),
                          Platform::FileMetadata::screenCaptureAttribute, buffer, sizeof buffer),
              0);
    EXPECT_EQ(errno, ENODATA);
}

TEST_F(DesktopFixturesTest, MoviesAreOneSecondOfTwentyFourH264Frames)
{
    struct Case {
        const char* name;
        const char* brand;
    } cases[] = {{"clip.mp4", "isom"}, {"clip.mov", "qt  "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile old(path(c.name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file in the way");
        old.close();
        DesktopFixtures::movie(path(c.name), QColor(255, 128, 0));
        const MovieProbe movie = MovieProbe::read(path(c.name));
        ASSERT_TRUE(movie.opened);
        EXPECT_EQ(movie.majorBrand, QLatin1String(c.brand));
        EXPECT_EQ(movie.codec, QLatin1String("h264"));
        EXPECT_EQ(movie.frames, DesktopFixtures::movieFrames);
        EXPECT_NEAR(movie.seconds, 1.0, 1e-3);
        EXPECT_EQ(QSize(movie.width, movie.height), DesktopFixtures::movieSize);
    }
    // The gradient runs from half to full strength and moves eight pixels left per frame.
    const QImage first = DesktopFixtures::movieFrame(QColor(255, 128, 0), 0);
    EXPECT_EQ(qRed(first.pixel(0, 0)), 127);
    EXPECT_EQ(qRed(first.pixel(319, 0)), 254);
    EXPECT_EQ(DesktopFixtures::movieFrame(QColor(255, 128, 0), 1).pixel(0, 7), first.pixel(8, 0));
}

TEST_F(DesktopFixturesTest, WithoutAnEncoderNoMovieIsLeft)
{
    Platform::Services services;
    services.movieWriter = std::make_shared<Platform::sim::SimMovieWriter>();
    Platform::install(std::move(services));
    QFile old(path("clip.mp4"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older file in the way");
    old.close();
    DesktopFixtures::movie(path("clip.mp4"), Qt::red);
    EXPECT_FALSE(QFile::exists(path("clip.mp4")));
}
