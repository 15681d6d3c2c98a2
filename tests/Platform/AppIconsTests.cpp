#include "Platform/AppIcons.h"

#include <QDir>
#include <QFile>
#include <QIcon>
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

// The walk of the themes a theme inherits runs on the main thread: an index over the cap is
// passed over (the theme stays, its parents are not read), the walk reads a bounded number of
// bytes and themes in all, and only the theme's own group names its parents.
TEST(AppIcons, TheInheritanceWalkStaysWithinItsBounds)
{
    const auto index = [](const QString& inherits, qint64 size = 0) {
        QByteArray bytes = "[Icon Theme]\nName=T\n";
        if (size > 0)
            bytes += QByteArray(size - bytes.size() - inherits.size() - 10, '#') + '\n';
        return bytes + "Inherits=" + inherits.toUtf8() + "\n[16x16/apps]\nSize=16\n";
    };
    struct Case {
        const char* what;
        QList<std::pair<QString, QByteArray>> themes; // the first is the desktop's
        QStringList walked;
        QStringList unread;
    };
    QList<std::pair<QString, QByteArray>> long_;
    for (int i = 0; i < 30; ++i)
        long_.append({QStringLiteral("T%1").arg(i), index(QStringLiteral("T%1").arg(i + 1))});
    QStringList sixteen;
    for (int i = 0; i < AppIcons::maximumThemes; ++i)
        sixteen << QStringLiteral("T%1").arg(i);
    const qint64 large = 600 * 1024;
    const Case cases[] = {
        {"an index over the cap",
         {{QStringLiteral("Start"), index(QStringLiteral("Big,Small"))},
          {QStringLiteral("Big"), index(QStringLiteral("Far"), AppIcons::maximumIndexBytes + 1)},
          {QStringLiteral("Small"), index(QStringLiteral("Near"))},
          {QStringLiteral("Near"), index({})},
          {QStringLiteral("Far"), index({})}},
         {QStringLiteral("Start"), QStringLiteral("Big"), QStringLiteral("Small"),
          QStringLiteral("Near")},
         {QStringLiteral("Far")}},
        {"a chain longer than the bound", long_, sixteen, {QStringLiteral("T16")}},
        {"more bytes than the bound",
         {{QStringLiteral("Start"), index(QStringLiteral("A"), large)},
          {QStringLiteral("A"), index(QStringLiteral("B"), large)},
          {QStringLiteral("B"), index(QStringLiteral("C"), large)},
          {QStringLiteral("C"), index(QStringLiteral("D"), large)},
          {QStringLiteral("D"), index({})}},
         {QStringLiteral("Start"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
         {QStringLiteral("D")}},
        {"a key of another group",
         {{QStringLiteral("Start"), "[Icon Theme]\nName=S\n[16x16/apps]\nInherits=Other\n"},
          {QStringLiteral("Other"), index({})}},
         {QStringLiteral("Start")},
         {QStringLiteral("Other")}},
    };
    const QStringList paths = QIcon::themeSearchPaths();
    const QString name = QIcon::themeName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IconFolders f;
        for (const auto& [theme, bytes] : c.themes) {
            QFile file(f.path(QStringLiteral("icons/") + theme + QStringLiteral("/index.theme")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QIcon::setThemeSearchPaths({f.icons()});
        QIcon::setThemeName(c.themes.front().first);
        const QStringList themes = AppIcons::currentLookup().themes;
        EXPECT_EQ(themes.mid(0, c.walked.size()), c.walked);
        for (const QString& unread : c.unread)
            EXPECT_FALSE(themes.contains(unread)) << unread.toStdString();
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(name);
}
