#include "Platform/AppIcons.h"
#include "Platform/linux/xdg/ToolkitThemes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Platform;
namespace ToolkitThemes = Platform::linux_backend::ToolkitThemes;

namespace {

struct Themes {
    QTemporaryDir dir;
    QString folder(const QString& name) const { return dir.path() + u'/' + name; }
    QString path(const QString& relative) const
    {
        const QString full = dir.path() + u'/' + relative;
        QDir().mkpath(full.left(full.lastIndexOf(u'/')));
        return full;
    }
    void file(const QString& relative, const QByteArray& bytes = "[Icon Theme]\n") const
    {
        QFile out(path(relative));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    void fifo(const QString& relative) const
    {
        ASSERT_EQ(::mkfifo(path(relative).toLocal8Bit().constData(), 0600), 0);
    }
    void link(const QString& target, const QString& relative) const
    {
        ASSERT_EQ(
            ::symlink(target.toLocal8Bit().constData(), path(relative).toLocal8Bit().constData()),
            0);
    }
};

} // namespace

// A folder of themes is left out of the libraries' search when a file they would open there is
// no regular file, directly or through a link; a missing or dangling one is no harm.
TEST(ToolkitThemes, LeavesOutTheFoldersWhereALibraryWouldWaitOnAFile)
{
    Themes t;
    t.file("good/Adwaita/index.theme");
    t.file("good/Adwaita/cursors/left_ptr", "Xcur");
    t.link("left_ptr", "good/Adwaita/cursors/default");
    t.link("nowhere", "good/Adwaita/cursors/gone");
    t.fifo("pipe/Adwaita/index.theme");
    t.file("linked/pipe-target/placeholder");
    t.fifo("linked/pipe-target/fifo");
    t.link(t.folder("linked/pipe-target/fifo"), "linked/default/index.theme");
    t.file("cursor/default/index.theme");
    t.fifo("cursor/default/cursors/left_ptr");
    t.file("cache/hicolor/index.theme");
    t.fifo("cache/hicolor/icon-theme.cache");
    const QStringList folders{t.folder("good"),   t.folder("pipe"),  t.folder("linked"),
                              t.folder("cursor"), t.folder("cache"), t.folder("missing")};

    QStringList icons;
    for (const auto& refusal : ToolkitThemes::unsafeFolders(
             folders, {QStringLiteral("index.theme"), QStringLiteral("icon-theme.cache")}, false))
        icons << refusal.folder;
    EXPECT_EQ(icons, (QStringList{t.folder("pipe"), t.folder("linked"), t.folder("cache")}));

    const auto cursors =
        ToolkitThemes::unsafeFolders(folders, {QStringLiteral("index.theme")}, true);
    ASSERT_EQ(cursors.size(), 3);
    EXPECT_EQ(cursors[0].folder, t.folder("pipe"));
    EXPECT_EQ(cursors[0].file, t.folder("pipe/Adwaita/index.theme"));
    EXPECT_EQ(cursors[0].reason, QStringLiteral("it is a FIFO"));
    EXPECT_EQ(cursors[1].folder, t.folder("linked"));
    EXPECT_EQ(cursors[2].folder, t.folder("cursor"));
    EXPECT_EQ(cursors[2].file, t.folder("cursor/default/cursors/left_ptr"));
}

// The app's symbols are read by our own lookup: the symbolic folders count, a file that holds
// a picture is handed over whole, and a pipe planted as the best file is refused and said.
TEST(ToolkitThemes, SymbolsAreReadOverTheRegularFileRule)
{
    Themes t;
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                           "<rect width='16' height='16' fill='#000'/></svg>";
    t.file("icons/Theme/symbolic/actions/go-up-symbolic.svg", svg);
    t.fifo("icons/Theme/scalable/actions/list-remove-symbolic.svg");
    t.file("icons/Theme/16x16/actions/list-remove-symbolic.png", "not a picture");
    AppIcons::Lookup lookup{{t.folder("icons")}, {QStringLiteral("Theme")}, {}};
    EXPECT_TRUE(AppIcons::index(lookup)->files.value(QStringLiteral("go-up-symbolic")).isEmpty());
    lookup.symbolicFolders = true;
    const auto index = AppIcons::index(lookup);

    const AppIcons::File up = AppIcons::read(*index, QStringLiteral("go-up-symbolic"));
    EXPECT_EQ(up.bytes, svg);
    EXPECT_FALSE(AppIcons::decode(up.bytes, 24).isNull());
    const AppIcons::File remove = AppIcons::read(*index, QStringLiteral("list-remove-symbolic"));
    EXPECT_TRUE(remove.bytes.isEmpty());
    EXPECT_TRUE(remove.refusal.endsWith(QStringLiteral("list-remove-symbolic.svg: it is a FIFO")))
        << remove.refusal.toStdString();
}
