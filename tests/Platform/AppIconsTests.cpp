#include "Platform/AppIcons.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Platform;

namespace {

struct IconFolders {
    QTemporaryDir dir;
    QString icons() const { return dir.path() + QStringLiteral("/icons"); }
    QString pixmaps() const { return dir.path() + QStringLiteral("/pixmaps"); }

    QString path(const QString& relative) const
    {
        const QString full = dir.path() + u'/' + relative;
        QDir().mkpath(full.left(full.lastIndexOf(u'/')));
        return full;
    }
    void png(const QString& relative, int side, QColor colour) const
    {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path(relative), "PNG"));
    }
    void svg(const QString& relative) const
    {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                   "<rect width='16' height='16' fill='#00ff00'/></svg>");
    }
    void fifo(const QString& relative) const
    {
        ASSERT_EQ(::mkfifo(path(relative).toLocal8Bit().constData(), 0600), 0);
    }
    AppIcons::Lookup lookup() const
    {
        return {{icons()}, {QStringLiteral("Primary"), QStringLiteral("hicolor")}, {pixmaps()}};
    }
};

QRgb middle(const QImage& image)
{
    return image.pixel(image.width() / 2, image.height() / 2) | 0xff000000u;
}

} // namespace

// The theme asked first wins, a scalable file is drawn at the size asked, a larger file stands
// before a smaller one, and the pixmaps folder is the last resort.
TEST(AppIcons, FindsTheBestFileOfTheFirstThemeThatHasTheName)
{
    IconFolders folders;
    folders.png(QStringLiteral("icons/hicolor/48x48/apps/both.png"), 48, Qt::red);
    folders.svg(QStringLiteral("icons/Primary/scalable/apps/both.svg"));
    folders.png(QStringLiteral("icons/hicolor/16x16/apps/sizes.png"), 16, Qt::red);
    folders.png(QStringLiteral("icons/hicolor/apps/128/sizes.png"), 128, Qt::blue);
    folders.png(QStringLiteral("pixmaps/last.png"), 40, Qt::yellow);
    const auto index = AppIcons::index(folders.lookup());

    const struct {
        const char* icon;
        QRgb colour;
    } cases[] = {
        {"both", qRgb(0, 255, 0)},
        {"sizes", qRgb(0, 0, 255)},
        {"last", qRgb(255, 255, 0)},
        // A name given as a file name still finds the theme's file.
        {"sizes.png", qRgb(0, 0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icon);
        const auto loaded = AppIcons::load(*index, QString::fromUtf8(c.icon), 32);
        ASSERT_FALSE(loaded.image.isNull());
        EXPECT_LE(loaded.image.width(), 32);
        EXPECT_EQ(loaded.image.height(), 32);
        EXPECT_EQ(middle(loaded.image), c.colour);
        EXPECT_TRUE(loaded.refusal.isEmpty());
    }
    EXPECT_TRUE(AppIcons::load(*index, QStringLiteral("absent"), 32).image.isNull());
}

// A named pipe where an icon should be is refused without being opened, by path and in a
// theme; a theme's next file of that name still serves.
TEST(AppIcons, RefusesANamedPipeAndSaysWhy)
{
    IconFolders folders;
    folders.fifo(QStringLiteral("planted/pipe.png"));
    folders.fifo(QStringLiteral("icons/Primary/48x48/apps/piped.png"));
    folders.fifo(QStringLiteral("icons/Primary/64x64/apps/shadowed.png"));
    folders.png(QStringLiteral("icons/hicolor/48x48/apps/shadowed.png"), 48, Qt::red);
    folders.png(QStringLiteral("icons/hicolor/48x48/apps/broken.png"), 48, Qt::red);
    QFile broken(folders.path(QStringLiteral("icons/hicolor/48x48/apps/broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    const auto index = AppIcons::index(folders.lookup());

    const auto byPath =
        AppIcons::load(*index, folders.path(QStringLiteral("planted/pipe.png")), 32);
    EXPECT_TRUE(byPath.image.isNull());
    EXPECT_TRUE(byPath.refusal.contains(QStringLiteral("FIFO"))) << byPath.refusal.toStdString();

    const auto themed = AppIcons::load(*index, QStringLiteral("piped"), 32);
    EXPECT_TRUE(themed.image.isNull());
    EXPECT_TRUE(themed.refusal.contains(QStringLiteral("piped.png")))
        << themed.refusal.toStdString();

    const auto shadowed = AppIcons::load(*index, QStringLiteral("shadowed"), 32);
    ASSERT_FALSE(shadowed.image.isNull());
    EXPECT_EQ(middle(shadowed.image), qRgb(255, 0, 0));
    EXPECT_TRUE(shadowed.refusal.contains(QStringLiteral("FIFO")));

    const auto damaged = AppIcons::load(*index, QStringLiteral("broken"), 32);
    EXPECT_TRUE(damaged.image.isNull());
}
