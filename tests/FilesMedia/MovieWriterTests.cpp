#include "MovieProbe.h"
#include "Platform/MovieWriter.h"
#include "Platform/linux/LinuxServices.h"
#include "Platform/linux/modules/LibavMovieWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QImage frame(int index)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 15) % 360, 200, 220));
    return image;
}

} // namespace

TEST(LibavMovieWriter, WritesH264InTheContainerTheExtensionNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        const char* brand;
    } cases[] = {
        {"clip.mp4", "isom"}, {"clip.MP4", "isom"}, {"clip.mov", "qt  "}, {"clip", "qt  "}};
    Platform::linux_backend::LibavMovieWriter writer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(writer.write(path, QSize(320, 200), 24, 24, frame));
        const MovieProbe probe = MovieProbe::read(path);
        ASSERT_TRUE(probe.opened);
        EXPECT_EQ(probe.majorBrand, QLatin1String(c.brand));
        EXPECT_EQ(probe.codec, QLatin1String("h264"));
        EXPECT_EQ(probe.frames, 24);
        EXPECT_NEAR(probe.seconds, 1.0, 1e-6);
        EXPECT_EQ(probe.width, 320);
        EXPECT_EQ(probe.height, 200);
        QFile::remove(path);
    }
    // Only the finished movies ever stood in the folder.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(LibavMovieWriter, AMovieThatCannotBeWrittenLeavesNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Platform::linux_backend::LibavMovieWriter writer;
    struct Case {
        const char* name;
        QSize size;
        int frames;
        QString path;
    } cases[] = {
        {"odd width", QSize(321, 200), 24, dir.filePath(QStringLiteral("a.mp4"))},
        {"no frames", QSize(320, 200), 0, dir.filePath(QStringLiteral("b.mp4"))},
        {"no folder", QSize(320, 200), 24, dir.filePath(QStringLiteral("missing/c.mp4"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(writer.write(c.path, c.size, c.frames, 24, frame));
        EXPECT_FALSE(QFile::exists(c.path));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The app links no encoder: its writer opens the "movies" module at the first movie.
TEST(LibavMovieWriter, TheAppsOwnWriterEncodesThroughTheMoviesModule)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Platform::Services services =
        Platform::linux_backend::services(QStringLiteral("com.varnoli.tolvane"), {});
    ASSERT_TRUE(services.movieWriter);
    const QString path = dir.filePath(QStringLiteral("clip.mov"));
    ASSERT_TRUE(services.movieWriter->write(path, QSize(320, 200), 24, 24, frame));
    const MovieProbe probe = MovieProbe::read(path);
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.codec, QLatin1String("h264"));
    EXPECT_EQ(probe.frames, 24);
}
