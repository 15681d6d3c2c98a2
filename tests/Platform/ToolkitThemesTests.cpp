#include "Platform/AppIcons.h"
#include "Platform/linux/xdg/ToolkitFonts.h"
#include "Platform/linux/xdg/ToolkitThemes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>
#include <functional>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Platform;
namespace ToolkitThemes = Platform::linux_backend::ToolkitThemes;
namespace ToolkitFonts = Platform::linux_backend::ToolkitFonts;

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
    // An index of megabytes, which the toolkit would parse whole on the main thread.
    t.file("huge/Adwaita/index.theme",
           "[Icon Theme]\n" + QByteArray(AppIcons::maximumIndexBytes, '#') + "\nInherits=Next\n");
    const QStringList folders{t.folder("good"),   t.folder("pipe"),  t.folder("linked"),
                              t.folder("cursor"), t.folder("cache"), t.folder("missing"),
                              t.folder("huge")};

    QStringList icons;
    QString huge;
    for (const auto& refusal : ToolkitThemes::unsafeFolders(
             folders, {QStringLiteral("index.theme"), QStringLiteral("icon-theme.cache")}, false)) {
        icons << refusal.folder;
        if (refusal.folder == t.folder("huge"))
            huge = refusal.said();
    }
    EXPECT_EQ(icons, (QStringList{t.folder("pipe"), t.folder("linked"), t.folder("cache"),
                                  t.folder("huge")}));
    EXPECT_EQ(huge, t.folder("huge/Adwaita/index.theme") +
                        QStringLiteral(" is over 1024 KB, larger than any theme's index"));

    const auto cursors =
        ToolkitThemes::unsafeFolders(folders, {QStringLiteral("index.theme")}, true);
    ASSERT_EQ(cursors.size(), 4);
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

// A folder read whole (a user's icon theme, a font folder) is unsafe for a pipe at any depth,
// through a link too, and for more entries than the look may cost; links in a circle end.
TEST(ToolkitThemes, AFolderReadWholeIsLookedIntoAtEveryDepth)
{
    Themes t;
    t.file("clean/Mine/index.theme");
    t.file("clean/Mine/16x16/actions/go-up.png");
    t.link(t.folder("clean"), "clean/Mine/loop");
    t.file("deep/Mine/index.theme");
    t.fifo("deep/Mine/16x16/actions/go-up.png");
    t.file("target/pipe-holder/placeholder");
    t.fifo("target/pipe-holder/pipe.png");
    t.link(t.folder("target/pipe-holder"), "linked/Mine/16x16");
    for (int i = 0; i < 12; ++i)
        t.file(QStringLiteral("many/Mine/%1.png").arg(i));
    const struct {
        const char* folder;
        const char* file; // empty: safe
        const char* reason;
    } cases[] = {
        {"clean", "", ""},
        {"deep", "deep/Mine/16x16/actions/go-up.png", "it is a FIFO"},
        {"linked", "linked/Mine/16x16/pipe.png", "it is a FIFO"},
        {"many", "many/Mine", "it holds too many files to check"},
        {"missing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto found =
            ToolkitThemes::firstUnsafeBelow(t.folder(QString::fromLatin1(c.folder)), 10);
        if (!*c.file) {
            EXPECT_FALSE(found.has_value()) << found->file.toStdString();
            continue;
        }
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->file, t.folder(QString::fromLatin1(c.file)));
        EXPECT_EQ(found->reason, QString::fromLatin1(c.reason));
    }
}

// The folders a walk listed are remembered between starts: one whose modification time is as it
// was is not listed again, but its links are looked at every time, what a new entry brings is
// seen, and the bound on entries counts the remembered ones.
TEST(ToolkitThemes, AWalkRemembersTheFoldersItListed)
{
    Themes t;
    t.file("themes/Mine/index.theme");
    for (int i = 0; i < 5; ++i)
        t.file(QStringLiteral("themes/Mine/16x16/actions/%1.png").arg(i));
    t.file("outside/target.png");
    t.link(t.folder("outside/target.png"), "themes/Mine/16x16/actions/linked.png");
    // Folders written a moment ago are not remembered (a change in the same tick would not
    // show): these were written an hour ago.
    const timespec then = {::time(nullptr) - 3600, 0};
    const auto age = [&](const char* folder) {
        const timespec times[2] = {then, then};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(t.folder(folder)).constData(), times, 0),
                  0);
    };
    for (const char* folder :
         {"themes", "themes/Mine", "themes/Mine/16x16", "themes/Mine/16x16/actions"})
        age(folder);
    const QString themes = t.folder("themes");
    const QString file = t.folder("cache/checked-folders");
    {
        ToolkitThemes::FolderMemory memory(file);
        EXPECT_FALSE(ToolkitThemes::firstUnsafeBelow(themes, 100, &memory).has_value());
        memory.save();
    }
    ASSERT_TRUE(QFile::exists(file));
    const auto walked = [&](int maximum) {
        ToolkitThemes::FolderMemory memory(file);
        const auto found = ToolkitThemes::firstUnsafeBelow(themes, maximum, &memory);
        memory.save();
        return found ? found->file + QStringLiteral(": ") + found->reason : QString();
    };
    // Ten entries in all: a bound of nine is passed from the memory as from the folders.
    EXPECT_EQ(walked(9), t.folder("themes/Mine/16x16/actions") +
                             QStringLiteral(": it holds too many files to check"));
    // What a link names changes without its folder changing.
    ASSERT_TRUE(QFile::remove(t.folder("outside/target.png")));
    t.fifo("outside/target.png");
    EXPECT_EQ(walked(100),
              t.folder("themes/Mine/16x16/actions/linked.png") + QStringLiteral(": it is a FIFO"));
    ASSERT_TRUE(QFile::remove(t.folder("outside/target.png")));
    t.file("outside/target.png");
    EXPECT_EQ(walked(100), QString());
    // A folder as it was is not listed again: a pipe slipped in with the folder's time put back
    // is seen only by a walk without the memory.
    t.fifo("themes/Mine/16x16/actions/slipped.png");
    age("themes/Mine/16x16/actions");
    EXPECT_EQ(walked(100), QString());
    EXPECT_TRUE(ToolkitThemes::firstUnsafeBelow(themes, 100).has_value());
    ASSERT_TRUE(QFile::remove(t.folder("themes/Mine/16x16/actions/slipped.png")));
    // A new entry changes its folder: it is listed again.
    t.fifo("themes/Mine/new.png");
    EXPECT_EQ(walked(100), t.folder("themes/Mine/new.png") + QStringLiteral(": it is a FIFO"));
}

// The font library's configuration is followed as the library follows it: where a file it would
// read is a pipe (the user's configuration, one of a folder of them, a font), that file or
// folder is left out of a configuration the library takes instead, and everything else stays.
TEST(ToolkitFonts, LeavesOutOfTheConfigurationWhatTheLibraryWouldWaitOn)
{
    Themes t;
    const ToolkitFonts::Places places{t.folder("home"), t.folder("home/.local/share"),
                                      t.folder("home/.config"), t.folder("home/.cache"),
                                      t.folder("etc")};
    t.file("etc/fonts.conf", "<?xml version='1.0'?><fontconfig><dir>/usr/share/fonts</dir>"
                             "<dir prefix='xdg'>fonts</dir><dir>~/.fonts</dir>"
                             "<match target='pattern'><test name='family'><string>sans</string>"
                             "</test></match><include ignore_missing='yes'>conf.d</include>"
                             "<cachedir prefix='xdg'>fontconfig</cachedir></fontconfig>");
    t.file("etc/conf.d/10-system.conf",
           "<fontconfig><alias><family>serif</family></alias></fontconfig>");
    t.file("etc/conf.d/50-user.conf",
           "<fontconfig><include ignore_missing='yes' prefix='xdg'>fontconfig/conf.d</include>"
           "<include ignore_missing='yes' prefix='xdg'>fontconfig/fonts.conf</include>"
           "</fontconfig>");
    t.file("etc/conf.d/README", "not read: no digit, no .conf");
    t.file("home/.local/share/fonts/Good.ttf", "font");
    t.file("home/.config/fontconfig/conf.d/20-good.conf",
           "<fontconfig><dir>~/more-fonts</dir></fontconfig>");
    t.file("home/more-fonts/Other.ttf", "font");

    // Nothing in the way: the library reads its own configuration.
    EXPECT_TRUE(ToolkitFonts::guardedConfig(t.folder("etc/fonts.conf"), places).config.isEmpty());

    t.fifo("home/.fonts/Broken.ttf");
    t.fifo("home/.config/fontconfig/fonts.conf");
    t.fifo("home/.config/fontconfig/conf.d/10-broken.conf");
    t.fifo("home/.cache/fontconfig/0123-le64.cache-8");
    const auto guarded = ToolkitFonts::guardedConfig(t.folder("etc/fonts.conf"), places);
    QStringList refused;
    for (const auto& refusal : guarded.refused)
        refused << refusal.file;
    EXPECT_EQ(refused, (QStringList{t.folder("home/.fonts/Broken.ttf"),
                                    t.folder("home/.config/fontconfig/conf.d/10-broken.conf"),
                                    t.folder("home/.config/fontconfig/fonts.conf"),
                                    t.folder("home/.cache/fontconfig/0123-le64.cache-8")}));
    const QString text = QString::fromUtf8(guarded.config);
    EXPECT_FALSE(text.contains(QStringLiteral("<include"))) << "every include is read in place";
    EXPECT_FALSE(text.contains(t.folder("home/.fonts")));
    EXPECT_FALSE(text.contains(QStringLiteral("<cachedir>") + t.folder("home/.cache")));
    for (const QString& kept :
         {QStringLiteral("<dir>/usr/share/fonts</dir>"),
          QStringLiteral("<dir>") + t.folder("home/.local/share/fonts") + QStringLiteral("</dir>"),
          QStringLiteral("<dir>") + t.folder("home/more-fonts") + QStringLiteral("</dir>"),
          QStringLiteral("<family>serif</family>"), QStringLiteral("<string>sans</string>"),
          QStringLiteral("<rescan>")})
        EXPECT_TRUE(text.contains(kept)) << kept.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("not read")));

    // What the library takes: it parses, and it lists the fonts it was left.
    FcConfig* config = FcConfigCreate();
    EXPECT_TRUE(FcConfigParseAndLoadFromMemory(
        config, reinterpret_cast<const FcChar8*>(guarded.config.constData()), FcTrue));
    FcConfigDestroy(config);
}

// Root may write every folder, so for root a folder is the user's only inside the user's own
// folders or where another account may write; the system's folders are not walked for it.
TEST(ToolkitThemes, RootLooksIntoTheUsersFoldersOnly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the rule is root's; any other user writes only its own folders";
    Themes t;
    t.file("home/fonts/Good.ttf", "font");
    t.file("system/fonts/Good.ttf", "font");
    t.file("open/fonts/Good.ttf", "font");
    ASSERT_EQ(::chmod(t.folder("system/fonts").toLocal8Bit().constData(), 0755), 0);
    ASSERT_EQ(::chmod(t.folder("open/fonts").toLocal8Bit().constData(), 0777), 0);
    const QStringList own{t.folder("home")};
    const struct {
        const char* folder;
        bool users;
    } cases[] = {
        {"home", true},       {"home/fonts", true}, {"system/fonts", false},
        {"open/fonts", true}, {"homely", false},    {"missing", false},
    };
    ASSERT_EQ(::mkdir(t.folder("homely").toLocal8Bit().constData(), 0755), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(ToolkitThemes::userCanWrite(t.folder(QString::fromLatin1(c.folder)), own),
                  c.users);
    }
}

// Configurations no one would write on purpose: each file is read once however often it is
// included (a circle ends at the first file read again), a chain deeper than the bound and
// files past the size bounds are left out and said, and what is written parses in the library.
// Beside each, a pipe among the user's fonts makes the guard write its own configuration.
TEST(ToolkitFonts, HostileConfigurationsAreReadOnceAndWithinBounds)
{
    const auto rule = [](const QString& mark) {
        return QStringLiteral("<match><test name='family'><string>%1</string></test></match>")
            .arg(mark)
            .toUtf8();
    };
    const auto config = [](const QByteArray& body) {
        return "<?xml version='1.0'?>\n<!DOCTYPE fontconfig SYSTEM 'urn:fontconfig:fonts.dtd'>\n"
               "<fontconfig>" +
               body + "</fontconfig>\n";
    };
    const auto include = [](const QString& path) {
        return QStringLiteral("<include ignore_missing='yes'>%1</include>").arg(path).toUtf8();
    };
    struct Case {
        const char* name;
        // Writes the user's configuration files below `user` (~/.config/fontconfig).
        std::function<void(const Themes&, const QString& user)> make;
        QStringList marks;   // each in the written configuration exactly once
        QStringList missing; // none of these in it
        QStringList said;    // what the refusals say, beside the pipe
    };
    const QList<Case> cases{
        {"self-include",
         [&](const Themes& t, const QString& user) {
             QByteArray body = include(user + QStringLiteral("/fonts.conf"));
             for (int i = 0; i < 200; ++i)
                 body += rule(QStringLiteral("self%1").arg(i));
             body += include(user + QStringLiteral("/fonts.conf"));
             t.file(QStringLiteral("home/.config/fontconfig/fonts.conf"), config(body));
         },
         {QStringLiteral("self0"), QStringLiteral("self199")},
         {},
         {}},
        {"mutual include, through a link",
         [&](const Themes& t, const QString& user) {
             t.file(
                 QStringLiteral("home/.config/fontconfig/fonts.conf"),
                 config(rule(QStringLiteral("first")) + include(user + QStringLiteral("/b.conf"))));
             t.file(QStringLiteral("home/.config/fontconfig/b.conf"),
                    config(rule(QStringLiteral("second")) +
                           include(user + QStringLiteral("/a.conf")) +
                           include(user + QStringLiteral("/fonts.conf"))));
             t.link(user + QStringLiteral("/fonts.conf"),
                    QStringLiteral("home/.config/fontconfig/a.conf"));
         },
         {QStringLiteral("first"), QStringLiteral("second")},
         {},
         {}},
        {"deep chain",
         [&](const Themes& t, const QString& user) {
             t.file(QStringLiteral("home/.config/fontconfig/fonts.conf"),
                    config(include(user + QStringLiteral("/chain/0.conf"))));
             for (int i = 0; i < 40; ++i)
                 t.file(QStringLiteral("home/.config/fontconfig/chain/%1.conf").arg(i),
                        config(rule(QStringLiteral("link%1").arg(i)) +
                               include(user + QStringLiteral("/chain/%1.conf").arg(i + 1))));
         },
         {QStringLiteral("link0"), QStringLiteral("link9")},
         {QStringLiteral("link20"), QStringLiteral("link39")},
         {QStringLiteral("is nested too deep in the font configuration")}},
        {"huge files",
         [&](const Themes& t, const QString& user) {
             QByteArray body;
             for (int i = 0; i < 5; ++i)
                 body += include(user + QStringLiteral("/big%1.conf").arg(i));
             body += include(user + QStringLiteral("/huge.conf"));
             t.file(QStringLiteral("home/.config/fontconfig/fonts.conf"), config(body));
             for (int i = 0; i < 5; ++i)
                 t.file(QStringLiteral("home/.config/fontconfig/big%1.conf").arg(i),
                        config(rule(QStringLiteral("big%1").arg(i)) + QByteArray(900'000, ' ')));
             t.file(QStringLiteral("home/.config/fontconfig/huge.conf"),
                    config(rule(QStringLiteral("huge")) + QByteArray(2'200'000, ' ')));
         },
         {QStringLiteral("big0"), QStringLiteral("big3")},
         {QStringLiteral("big4"), QStringLiteral("huge")},
         {QStringLiteral("big4.conf would take the font configuration past 4 MiB"),
          QStringLiteral("huge.conf is larger than 2 MiB")}},
        {"pipes and a broken file",
         [&](const Themes& t, const QString& user) {
             t.file(QStringLiteral("home/.config/fontconfig/fonts.conf"),
                    config(rule(QStringLiteral("kept")) +
                           include(user + QStringLiteral("/pipe.conf")) +
                           include(user + QStringLiteral("/conf.d")) +
                           include(user + QStringLiteral("/broken.conf"))));
             t.fifo(QStringLiteral("home/.config/fontconfig/pipe.conf"));
             t.fifo(QStringLiteral("home/.config/fontconfig/conf.d/10-pipe.conf"));
             t.file(QStringLiteral("home/.config/fontconfig/conf.d/20-fine.conf"),
                    config(rule(QStringLiteral("fine"))));
             t.file(QStringLiteral("home/.config/fontconfig/broken.conf"),
                    "<fontconfig><match><test>unclosed");
         },
         {QStringLiteral("kept"), QStringLiteral("fine")},
         {QStringLiteral("unclosed")},
         {QStringLiteral("pipe.conf is not a regular file (it is a FIFO)"),
          QStringLiteral("10-pipe.conf is not a regular file (it is a FIFO)"),
          QStringLiteral("broken.conf is not well-formed")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Themes t;
        const ToolkitFonts::Places places{t.folder("home"), t.folder("home/.local/share"),
                                          t.folder("home/.config"), t.folder("home/.cache"),
                                          t.folder("etc")};
        t.file("etc/fonts.conf", config("<dir prefix='xdg'>fonts</dir>" +
                                        include(QStringLiteral("fontconfig/fonts.conf"))
                                            .replace("<include", "<include prefix='xdg'")));
        t.fifo("home/.local/share/fonts/Broken.ttf");
        c.make(t, t.folder("home/.config/fontconfig"));

        const auto guarded = ToolkitFonts::guardedConfig(t.folder("etc/fonts.conf"), places);
        QStringList said;
        for (const auto& refusal : guarded.refused)
            said << refusal.said();
        const QString joined = said.join(u'\n');
        EXPECT_TRUE(
            joined.contains(QStringLiteral("Broken.ttf is not a regular file (it is a FIFO)")))
            << joined.toStdString();
        EXPECT_EQ(said.size(), c.said.size() + 1) << joined.toStdString();
        for (const QString& part : c.said)
            EXPECT_TRUE(joined.contains(part)) << part.toStdString() << "\n"
                                               << joined.toStdString();
        const QString text = QString::fromUtf8(guarded.config);
        EXPECT_FALSE(text.contains(QStringLiteral("<include")));
        for (const QString& mark : c.marks)
            EXPECT_EQ(text.count(u'>' + mark + u'<'), 1) << mark.toStdString();
        for (const QString& mark : c.missing)
            EXPECT_FALSE(text.contains(mark)) << mark.toStdString();
        FcConfig* loaded = FcConfigCreate();
        EXPECT_TRUE(FcConfigParseAndLoadFromMemory(
            loaded, reinterpret_cast<const FcChar8*>(guarded.config.constData()), FcTrue));
        FcConfigDestroy(loaded);
    }
}

// The chain the toolkit's icon loader would parse for an icon it finds nowhere, as the guard
// walks it: each theme once, depth first, from the first folder holding its index, a theme of no
// index read as the fallback, "hicolor" last; every Inherits line counts, the toolkit taking
// only the last. Past the bound on all the indexes' bytes or on the themes, the walk stops and
// says which; a home of ordinary themes stays within both.
TEST(ToolkitThemes, TheToolkitsIconChainIsWalkedWithinBounds)
{
    const auto index = [](const QByteArray& inherits, qint64 size = 0) {
        QByteArray bytes = "[Icon Theme]\nName=T\n";
        bytes += QByteArray(std::max<qint64>(0, size - 40), '#') + '\n';
        if (!inherits.isEmpty())
            bytes += "Inherits=" + inherits + '\n';
        return bytes + "[16x16/apps]\nSize=16\n";
    };
    const qint64 big = 200 * 1024; // eleven of these pass the bound on the chain's bytes
    struct Case {
        const char* name;
        QList<QPair<QString, QByteArray>> files; // under "a" or "b", the two folders searched
        QString theme;
        QString fallback;
        QStringList themes;
        QString over;
        qint64 bytes = -1; // of every index read, where it is worth checking
    };
    // Within the bound on one index: each name is looked at once, and the walk stops at the bound.
    QByteArray wide;
    for (int i = 0; i < 100'000; ++i)
        wide += (i ? "," : "") + QByteArray("W") + QByteArray::number(i);
    QList<QPair<QString, QByteArray>> deep;
    QList<QPair<QString, QByteArray>> heavy;
    for (int i = 0; i < 20; ++i) {
        const QByteArray next = "Link" + QByteArray::number(i + 1);
        deep.append({QStringLiteral("a/Link%1/index.theme").arg(i), index(next)});
        heavy.append({QStringLiteral("a/Link%1/index.theme").arg(i), index(next, big)});
    }
    const QList<Case> cases{
        {"an ordinary chain",
         {{"a/Dark/index.theme", index("Light")},
          {"b/Light/index.theme", index("hicolor")},
          {"b/hicolor/index.theme", index({})}},
         "Dark",
         "hicolor",
         {"Dark", "Light", "hicolor"},
         {},
         index("Light").size() + index("hicolor").size() + index({}).size()},
        {"depth first, each once, a circle cut",
         {{"a/Top/index.theme", index("Left,Right")},
          {"a/Left/index.theme", index("Deep")},
          {"a/Deep/index.theme", index("Top")},
          {"a/Right/index.theme", index("Left")},
          {"a/hicolor/index.theme", index({})}},
         "Top",
         {},
         {"Top", "Left", "Deep", "hicolor", "Right"},
         {}},
        {"the first folder's index shadows the next",
         {{"a/Theme/index.theme", index("Near")},
          {"b/Theme/index.theme", index("Far")},
          {"a/Near/index.theme", index({})},
          {"b/Far/index.theme", index({})}},
         "Theme",
         {},
         {"Theme", "Near"},
         {}},
        {"a theme of no index is read as the fallback, its parents after",
         {{"a/Theme/index.theme", index("Gone")},
          {"a/Fallback/index.theme", index("Base")},
          {"a/Base/index.theme", index({})}},
         "Theme",
         "Fallback",
         {"Theme", "Gone", "Base", "Fallback", "hicolor"},
         {},
         // The fallback's index is read for itself and for the two themes of no index.
         index("Gone").size() + 3 * index("Base").size() + index({}).size()},
        {"an Inherits line in a later group of the theme's own counts",
         {{"a/Theme/index.theme", index("One") + "[Icon Theme]\nInherits=Two\n"},
          {"a/One/index.theme", index({})},
          {"a/Two/index.theme", index({})}},
         "Theme",
         {},
         {"Theme", "One", "Two"},
         {}},
        {"more themes than the bound", deep, "Link0", {}, {}, "it inherits more than 16 themes"},
        {"a line of a hundred thousand themes",
         {{"a/Wide/index.theme", index(wide)}},
         "Wide",
         {},
         {},
         "it inherits more than 16 themes"},
        {"more bytes than the bound",
         heavy,
         "Link0",
         {},
         {},
         "its index files come to more than 2048 KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Themes t;
        for (const auto& [path, bytes] : c.files)
            t.file(path, bytes);
        const ToolkitThemes::IconChain chain =
            ToolkitThemes::toolkitIconChain({t.folder("a"), t.folder("b")}, c.theme, c.fallback);
        EXPECT_EQ(chain.over, c.over);
        EXPECT_LE(chain.bytes, AppIcons::maximumWalkBytes);
        if (!c.themes.isEmpty()) {
            EXPECT_EQ(chain.themes, c.themes);
        }
        if (c.bytes >= 0) {
            EXPECT_EQ(chain.bytes, c.bytes);
        }
    }
}
