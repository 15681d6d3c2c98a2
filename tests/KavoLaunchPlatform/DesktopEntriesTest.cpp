#include "Platform/DesktopEntries.h"
#include "Platform/Platform.h"
#include "Platform/linux/xdg/XdgApplications.h"
#include "Platform/sim/SimLaunchServices.h"
#include "Platform/sim/Simulations.h"

#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <gtest/gtest.h>

using namespace Platform;

namespace {

class DesktopEntriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        root = temp.path();
        environment.dataHome = root + QStringLiteral("/home/.local/share");
        environment.dataDirs = {root + QStringLiteral("/usr/share")};
        environment.configHome = root + QStringLiteral("/home/.config");
        environment.searchPath = {root + QStringLiteral("/bin")};
        environment.currentDesktop = {QStringLiteral("Openbox")};
        QDir().mkpath(root + QStringLiteral("/bin"));
        program = root + QStringLiteral("/bin/tool");
        write(program, "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void write(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString user(const QString& relative) const
    {
        return environment.dataHome + QStringLiteral("/applications/") + relative;
    }
    QString system(const QString& relative) const
    {
        return root + QStringLiteral("/usr/share/applications/") + relative;
    }
    static QByteArray app(const QByteArray& name, const QByteArray& extra = {})
    {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=tool\n" + extra;
    }
    QTemporaryDir temp;
    QString root;
    QString program;
    DesktopEntries::Environment environment;
};

TEST_F(DesktopEntriesTest, IdsComeFromThePathAndTheFirstFolderWins)
{
    write(system(QStringLiteral("org.example.Editor.desktop")), app("System Editor"));
    write(user(QStringLiteral("org.example.Editor.desktop")), app("My Editor"));
    write(system(QStringLiteral("kde/konsole.desktop")), app("Terminal"));
    write(system(QStringLiteral("gone.desktop")), app("Gone"));
    write(user(QStringLiteral("gone.desktop")), app("Gone", "Hidden=true\n"));
    write(user(QStringLiteral("broken.desktop")), "[Desktop Entry]\nType=Application\n");
    write(system(QStringLiteral("broken.desktop")), app("Broken System"));
    write(system(QStringLiteral("link.desktop")), "[Desktop Entry]\nType=Link\nName=L\nURL=x\n");
    write(system(QStringLiteral("huge.desktop")),
          app("Huge", "Comment=" + QByteArray(70'000, 'x') + "\n"));
    write(system(QStringLiteral("notes.txt")), app("Not an entry"));

    QStringList seen;
    for (const DesktopEntry& entry : DesktopEntries::list(environment))
        seen << entry.id + QLatin1Char('=') + entry.name;
    seen.sort();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("broken.desktop=Broken System"),
                                 QStringLiteral("kde-konsole.desktop=Terminal"),
                                 QStringLiteral("org.example.Editor.desktop=My Editor")}));

    ASSERT_TRUE(DesktopEntries::find(QStringLiteral("kde-konsole.desktop"), environment));
    EXPECT_EQ(DesktopEntries::find(QStringLiteral("kde-konsole.desktop"), environment)->path,
              system(QStringLiteral("kde/konsole.desktop")));
    EXPECT_EQ(DesktopEntries::find(QStringLiteral("org.example.Editor.desktop"), environment)->name,
              QStringLiteral("My Editor"));
    EXPECT_FALSE(DesktopEntries::find(QStringLiteral("gone.desktop"), environment));
    EXPECT_FALSE(DesktopEntries::find(QStringLiteral("../x.desktop"), environment));

    // An entry file elsewhere is no installed program.
    write(root + QStringLiteral("/Downloads/evil.desktop"), app("Evil"));
    EXPECT_FALSE(
        DesktopEntries::entryAt(root + QStringLiteral("/Downloads/evil.desktop"), environment));
    EXPECT_EQ(
        DesktopEntries::entryAt(system(QStringLiteral("kde/konsole.desktop")), environment)->id,
        QStringLiteral("kde-konsole.desktop"));
}

TEST_F(DesktopEntriesTest, NamesFollowTheLocaleAndKeysHideFromTheChooser)
{
    EXPECT_EQ(DesktopEntries::localeKeys(QStringLiteral("de_AT.UTF-8@euro")),
              (QStringList{QStringLiteral("de_AT@euro"), QStringLiteral("de_AT"),
                           QStringLiteral("de@euro"), QStringLiteral("de")}));
    EXPECT_EQ(DesktopEntries::localeKeys(QStringLiteral("sr_RS")),
              (QStringList{QStringLiteral("sr_RS"), QStringLiteral("sr")}));
    EXPECT_TRUE(DesktopEntries::localeKeys(QStringLiteral("C.UTF-8")).isEmpty());

    const QByteArray names =
        app("Files", "Name[de]=Dateien\nName[de_AT]=Dateien (AT)\nIcon=folder\n"
                     "Icon[de]=ordner\nName[fr]=Fichiers\nName[de_CH]=\nIcon[de_AT]=\n"
                     "Name[es]=\nIcon[es]=\n");
    struct LocaleCase {
        const char* locale;
        const char* name;
        const char* icon;
    };
    // An empty translation stands for none: the next locale key speaks, then the plain key.
    const LocaleCase locales[] = {{"de_AT.UTF-8", "Dateien (AT)", "ordner"},
                                  {"de_CH", "Dateien", "ordner"},
                                  {"es_ES", "Files", "folder"},
                                  {"fr_FR@euro", "Fichiers", "folder"},
                                  {"C", "Files", "folder"}};
    for (const LocaleCase& c : locales) {
        SCOPED_TRACE(c.locale);
        environment.locales = DesktopEntries::localeKeys(QString::fromUtf8(c.locale));
        const auto entry =
            DesktopEntries::parse(names, QStringLiteral("f.desktop"), QString(), environment);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->name, QString::fromUtf8(c.name));
        EXPECT_EQ(entry->icon, QString::fromUtf8(c.icon));
    }

    struct HideCase {
        const char* name;
        QByteArray extra;
        bool present;
        bool shown;
        bool missing;
        QByteArray exec = "tool";
        bool startable = true;
        bool sessionPart = false;
    };
    const HideCase cases[] = {
        {"plain", "", true, true, false},
        {"NoDisplay", "NoDisplay=true\n", true, false, false},
        {"OnlyShowIn other desktop", "OnlyShowIn=GNOME;KDE;\n", true, false, false},
        {"OnlyShowIn this desktop", "OnlyShowIn=GNOME;Openbox;\n", true, true, false},
        {"NotShowIn this desktop", "NotShowIn=Openbox;\n", true, false, false},
        {"Hidden", "Hidden=true\n", false, false, false},
        {"TryExec found", "TryExec=tool\n", true, true, false},
        {"TryExec missing", "TryExec=no-such-tool\n", true, true, true},
        {"TryExec absolute", "TryExec=" + program.toUtf8() + "\n", true, true, false},
        // Listed, but known at once not to start, as a missing program is.
        {"unbalanced quote", "", true, true, false, "tool \"a b", false},
        {"the file as the program", "", true, true, false, "%f", false},
        {"unknown field code", "", true, true, false, "tool %x", false},
        {"a file spliced into shell code", "", true, true, false, "sh -c \"tool \\$(cat %f)\"",
         false},
        {"a file given to a shell safely", "", true, true, false, "sh -c \"tool %f\"", true},
        // Parts of the session, not programs a user starts: listed, kept out of the chooser.
        {"a compositor", "GenericName=X compositor\nKeywords=transparency;opacity;\n", true, true,
         false, "tool", true, true},
        {"a window manager by its keywords", "Keywords=Window Manager;tiling;\n", true, true, false,
         "tool", true, true},
        {"a tray utility that asks to start at login", "X-KDE-autostart-after=panel\n", true, true,
         false, "tool", true, false},
        {"a composer is no compositor", "GenericName=Music Composer\n", true, true, false, "tool",
         true, false},
    };
    environment.locales.clear();
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry =
            DesktopEntries::parse(app("X", c.extra).replace("Exec=tool\n", "Exec=" + c.exec + "\n"),
                                  QStringLiteral("x.desktop"), QString(), environment);
        ASSERT_EQ(entry.has_value(), c.present);
        if (!entry)
            continue;
        EXPECT_EQ(entry->shownInChooser, c.shown);
        EXPECT_EQ(entry->missing, c.missing);
        EXPECT_EQ(entry->startError.isEmpty(), c.startable) << entry->startError.toStdString();
        EXPECT_EQ(entry->sessionPart, c.sessionPart);
    }
    const auto withGroups = DesktopEntries::parse(
        "# comment\n[Desktop Entry]\nType=Application\nName=A\nExec=tool\nStartupWMClass=Tool\n"
        "DBusActivatable=true\nMimeType=application/pdf;text/plain;\n[Desktop Action "
        "New]\nName=B\nExec=other\n",
        QStringLiteral("org.example.A.desktop"), QString(), environment);
    ASSERT_TRUE(withGroups);
    EXPECT_EQ(withGroups->name, QStringLiteral("A"));
    EXPECT_EQ(withGroups->exec, QStringLiteral("tool"));
    EXPECT_TRUE(withGroups->dbusActivatable);
    EXPECT_EQ(withGroups->windowClass(), QStringLiteral("Tool"));
    EXPECT_EQ(withGroups->mimeTypes,
              (QStringList{QStringLiteral("application/pdf"), QStringLiteral("text/plain")}));
    EXPECT_FALSE(DesktopEntries::parse(app("Big", QByteArray(70'000, '#')),
                                       QStringLiteral("b.desktop"), QString(), environment));
}

TEST_F(DesktopEntriesTest, ExecSplitsIntoArgumentsWithoutAShell)
{
    DesktopEntry entry;
    entry.id = QStringLiteral("org.example.Viewer.desktop");
    entry.path = QStringLiteral("/usr/share/applications/org.example.Viewer.desktop");
    entry.name = QStringLiteral("Viewer");
    entry.icon = QStringLiteral("viewer");
    using Command = DesktopEntries::Command;
    struct Case {
        const char* name;
        QString exec;
        QStringList files;
        QList<Command> expected;
        bool refused;
    };
    const QString evil = QStringLiteral("/home/u/a; rm -rf ~");
    const Case cases[] = {
        {"plain",
         QStringLiteral("viewer --new"),
         {},
         {{QStringLiteral("viewer"), {QStringLiteral("--new")}}},
         false},
        {"quoted argument stays one",
         QStringLiteral(R"(viewer "a; rm -rf ~")"),
         {},
         {{QStringLiteral("viewer"), {QStringLiteral("a; rm -rf ~")}}},
         false},
        {"file name with shell words stays one",
         QStringLiteral("viewer %f"),
         {evil},
         {{QStringLiteral("viewer"), {evil}}},
         false},
        {"escapes in quotes",
         QStringLiteral(R"(viewer "say \"hi\" \$HOME \\ \`x\`")"),
         {},
         {{QStringLiteral("viewer"), {QStringLiteral(R"(say "hi" $HOME \ `x`)")}}},
         false},
        {"empty quoted argument",
         QStringLiteral(R"(viewer "" x)"),
         {},
         {{QStringLiteral("viewer"), {QString(), QStringLiteral("x")}}},
         false},
        {"one command per file for %f",
         QStringLiteral("viewer %f"),
         {QStringLiteral("/a"), QStringLiteral("/b")},
         {{QStringLiteral("viewer"), {QStringLiteral("/a")}},
          {QStringLiteral("viewer"), {QStringLiteral("/b")}}},
         false},
        {"all files for %F",
         QStringLiteral("viewer %F"),
         {QStringLiteral("/a"), QStringLiteral("/b")},
         {{QStringLiteral("viewer"), {QStringLiteral("/a"), QStringLiteral("/b")}}},
         false},
        {"urls for %U",
         QStringLiteral("viewer %U"),
         {QStringLiteral("/a b")},
         {{QStringLiteral("viewer"), {QStringLiteral("file:///a%20b")}}},
         false},
        {"no file drops %f",
         QStringLiteral("viewer %f --x"),
         {},
         {{QStringLiteral("viewer"), {QStringLiteral("--x")}}},
         false},
        {"icon, name, location, percent",
         QStringLiteral("viewer %i --title=%c %k 100%%"),
         {},
         {{QStringLiteral("viewer"),
           {QStringLiteral("--icon"), QStringLiteral("viewer"), QStringLiteral("--title=Viewer"),
            entry.path, QStringLiteral("100%")}}},
         false},
        {"deprecated codes go",
         QStringLiteral("viewer %d %m --x"),
         {},
         {{QStringLiteral("viewer"), {QStringLiteral("--x")}}},
         false},
        {"unknown code refuses", QStringLiteral("viewer %x"), {}, {}, true},
        {"trailing percent refuses", QStringLiteral("viewer 5%"), {}, {}, true},
        {"%F inside a word refuses", QStringLiteral("viewer --files=%F"), {}, {}, true},
        {"unbalanced quote refuses", QStringLiteral(R"(viewer "a b)"), {}, {}, true},
        {"no program refuses", QStringLiteral(R"("" x)"), {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        entry.exec = c.exec;
        const auto result = DesktopEntries::commandsFor(entry, c.files);
        EXPECT_EQ(!result.error.isEmpty(), c.refused) << result.error.toStdString();
        EXPECT_EQ(result.commands, c.expected);
    }
    // The general escapes of a value come first: "\\" in the file is one backslash for Exec, and
    // "\s" a space that separates words.
    const auto parsed = DesktopEntries::parse(
        "[Desktop Entry]\nType=Application\nName=V\nExec=viewer \"a\\\\\"b\" c\\sd\n",
        QStringLiteral("v.desktop"), QString(), environment);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(
        DesktopEntries::commandsFor(*parsed, {}).commands,
        (QList<Command>{{QStringLiteral("viewer"),
                         {QStringLiteral("a\"b"), QStringLiteral("c"), QStringLiteral("d")}}}));
}

// The command lines are run for real, each through the shell it names, with a recorder as the
// viewer: what the viewer receives is the proof, not the text of the command line.
TEST_F(DesktopEntriesTest, AFileNameNeverBecomesShellCode)
{
    const QString recorder = root + QStringLiteral("/bin/record");
    write(recorder, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done\n");
    QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString work = root + QStringLiteral("/work");
    QDir().mkpath(work);
    const QString pwned = work + QStringLiteral("/PWNED");

    enum class Gives { path, url, refused };
    struct Line {
        const char* name;
        QString exec;
        Gives gives;
    };
    const QString r = recorder;
    const Line lines[] = {
        {"plain", r + QStringLiteral(" %f"), Gives::path},
        {"quoted code alone", r + QStringLiteral(" \"%f\""), Gives::path},
        {"url", r + QStringLiteral(" %U"), Gives::url},
        {"sh -c, plain in the shell text", QStringLiteral("sh -c \"cd %1 && %2 %f\"").arg(work, r),
         Gives::path},
        {"sh -c, in the shell's single quotes", QStringLiteral("sh -c \"%1 '%f'\"").arg(r),
         Gives::path},
        {"sh -c, in the shell's double quotes", QStringLiteral("sh -c \"%1 \\\"%f\\\"\"").arg(r),
         Gives::path},
        {"sh -c, a list code", QStringLiteral("sh -c \"%1 %F\"").arg(r), Gives::path},
        {"bash with options before -c", QStringLiteral("bash -e -o pipefail -c \"%1 %f\"").arg(r),
         Gives::path},
        {"bash -ec", QStringLiteral("bash -ec \"%1 %f\"").arg(r), Gives::path},
        {"dash -c", QStringLiteral("dash -c \"%1 %f\"").arg(r), Gives::path},
        {"env before the shell", QStringLiteral("env LC_ALL=C /bin/sh -c \"%1 %f\"").arg(r),
         Gives::path},
        {"a wrapper before the shell", QStringLiteral("nice -n 1 sh -c \"%1 %f\"").arg(r),
         Gives::path},
        {"a quote in a comment before it",
         QStringLiteral("sh -c \"# it's the viewer\n%1 %f\"").arg(r), Gives::path},
        {"the file as the shell's argument",
         QStringLiteral("sh -c \"%1 \\\"\\$1\\\"\" sh %f").arg(r), Gives::path},
        {"the file as the program", QStringLiteral("%f"), Gives::refused},
        {"the file as the program behind env", QStringLiteral("env A=1 %f --x"), Gives::refused},
        {"inside a command substitution", QStringLiteral("sh -c \"%1 \\$(echo %f)\"").arg(r),
         Gives::refused},
        {"inside backquotes", QStringLiteral("sh -c \"%1 \\`echo %f\\`\"").arg(r), Gives::refused},
        {"inside a parameter expansion", QStringLiteral("sh -c \"%1 \\${x:-%f}\"").arg(r),
         Gives::refused},
        {"inside escaping quotes", QStringLiteral("bash -c \"%1 \\$'%f'\"").arg(r), Gives::refused},
        {"after a backslash", QStringLiteral("sh -c \"%1 \\\\%f\"").arg(r), Gives::refused},
        {"a shell with other quoting", QStringLiteral("fish -c \"%1 %f\"").arg(r), Gives::refused},
    };
    const QString names[] = {
        QStringLiteral("x;touch PWNED;.pdf"),
        QStringLiteral("$(touch PWNED).pdf"),
        QStringLiteral("`touch PWNED`.pdf"),
        QStringLiteral("it's'; touch PWNED; '.pdf"),
        QStringLiteral("say \"hi\"\"; touch PWNED; \".pdf"),
        QStringLiteral("back\\'slash\\\".pdf"),
        QStringLiteral("line\ntouch PWNED\n.pdf"),
        QStringLiteral("-rf.pdf"),
        QStringLiteral("two  spaces\t.pdf"),
        QStringLiteral("100%f %%.pdf"),
        QStringLiteral("$HOME ${PATH} !x.pdf"),
    };
    DesktopEntry entry;
    entry.id = QStringLiteral("viewer.desktop");
    entry.name = QStringLiteral("Viewer");
    for (const Line& line : lines) {
        entry.exec = line.exec;
        SCOPED_TRACE(line.name);
        if (line.gives == Gives::refused) {
            EXPECT_TRUE(DesktopEntries::startError(entry)) << "known when the entry is read";
        }
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            const QString file = work + QLatin1Char('/') + name;
            const auto result = DesktopEntries::commandsFor(entry, {file});
            if (line.gives == Gives::refused) {
                EXPECT_FALSE(result.error.isEmpty());
                EXPECT_TRUE(result.commands.isEmpty());
                continue;
            }
            ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
            ASSERT_EQ(result.commands.size(), 1);
            QProcess process;
            process.setWorkingDirectory(work);
            process.start(result.commands[0].program, result.commands[0].arguments);
            ASSERT_TRUE(process.waitForFinished(10'000));
            QList<QByteArray> received = process.readAllStandardOutput().split('\0');
            received.removeLast();
            const QString expected = line.gives == Gives::url
                                         ? QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)
                                         : file;
            ASSERT_EQ(received.size(), 1);
            EXPECT_EQ(QString::fromUtf8(received[0]), expected);
            EXPECT_FALSE(QFileInfo::exists(pwned));
            QFile::remove(pwned);
        }
    }

    // A relative name that begins with "-" reaches the program as a path, never an option.
    entry.exec = QStringLiteral("viewer %f");
    const auto relative = DesktopEntries::commandsFor(entry, {QStringLiteral("-rf")});
    ASSERT_EQ(relative.commands.size(), 1);
    EXPECT_EQ(relative.commands[0].arguments,
              QStringList{QDir::current().absoluteFilePath(QStringLiteral("-rf"))});
}

TEST_F(DesktopEntriesTest, TheBackendReadsAnEntryAgainOnceItsFileOrTheEnvironmentChanged)
{
    linux_backend::XdgApplications applications([this] { return environment; });
    const QString path = user(QStringLiteral("viewer.desktop"));
    const auto name = [&] {
        const auto entry = applications.entryAt(path);
        return entry ? entry->name : QStringLiteral("(none)");
    };
    write(path, app("Viewer", "Name[de]=Betrachter\n"));
    EXPECT_EQ(name(), QStringLiteral("Viewer"));
    EXPECT_EQ(name(), QStringLiteral("Viewer")) << "kept";

    write(path, app("Viewer Two"));
    EXPECT_EQ(name(), QStringLiteral("Viewer Two")) << "written over";
    write(path + QStringLiteral(".new"), app("Viewer 222"));
    ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                       QFile::encodeName(path).constData()),
              0);
    EXPECT_EQ(name(), QStringLiteral("Viewer 222")) << "replaced by another file of the same size";
    write(path, app("Viewer", "Name[de]=Betrachter\n"));
    environment.locales = DesktopEntries::localeKeys(QStringLiteral("de_DE"));
    EXPECT_EQ(name(), QStringLiteral("Betrachter")) << "read in another locale";
    QFile::remove(path);
    EXPECT_EQ(name(), QStringLiteral("(none)")) << "removed";

    // A program still to be installed counts from the moment it is.
    write(path, app("Later", "TryExec=later-tool\n"));
    ASSERT_TRUE(applications.entryAt(path));
    EXPECT_TRUE(applications.entryAt(path)->missing);
    write(root + QStringLiteral("/bin/later-tool"), "#!/bin/sh\n");
    QFile::setPermissions(root + QStringLiteral("/bin/later-tool"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(applications.entryAt(path)->missing);
}

TEST_F(DesktopEntriesTest, MimeappsListNamesTheDefaultProgram)
{
    write(user(QStringLiteral("viewer.desktop")), app("Viewer", "MimeType=application/pdf;\n"));
    write(user(QStringLiteral("editor.desktop")), app("Editor"));
    write(environment.configHome + QStringLiteral("/mimeapps.list"),
          "[Added Associations]\napplication/pdf=editor.desktop;\n"
          "[Default Applications]\napplication/pdf=missing.desktop;viewer.desktop;\n");
    EXPECT_EQ(DesktopEntries::defaultIDs(QStringLiteral("application/pdf"), environment),
              (QStringList{QStringLiteral("missing.desktop"), QStringLiteral("viewer.desktop"),
                           QStringLiteral("editor.desktop")}));
    sim::SimApplications apps;
    apps.environment = environment;
    ASSERT_TRUE(apps.defaultFor(QStringLiteral("application/pdf")));
    EXPECT_EQ(apps.defaultFor(QStringLiteral("application/pdf"))->id,
              QStringLiteral("viewer.desktop"));
    EXPECT_FALSE(apps.defaultFor(QStringLiteral("image/png")));
}

TEST_F(DesktopEntriesTest, TheSimulationRecordsLaunchesAndRaisesRunningPrograms)
{
    write(user(QStringLiteral("viewer.desktop")),
          app("Viewer").replace("Exec=tool", "Exec=tool --open %F"));
    sim::SimApplications apps;
    apps.environment = environment;
    const auto viewer = apps.entry(QStringLiteral("viewer.desktop"));
    ASSERT_TRUE(viewer);
    EXPECT_EQ(apps.launch(*viewer, {}).outcome, Applications::Outcome::started);
    apps.setRunning({QStringLiteral("viewer.desktop")});
    EXPECT_EQ(apps.running(apps.entries()), QSet<QString>{QStringLiteral("viewer.desktop")});
    EXPECT_EQ(apps.launch(*viewer, {}).outcome, Applications::Outcome::raised);
    EXPECT_EQ(apps.launch(*viewer, {QStringLiteral("/x.pdf")}).outcome,
              Applications::Outcome::started);
    ASSERT_EQ(apps.launched.size(), 2);
    EXPECT_EQ(apps.launched[1].command.arguments,
              (QStringList{QStringLiteral("--open"), QStringLiteral("/x.pdf")}));
    EXPECT_EQ(apps.raised, QStringList{QStringLiteral("viewer.desktop")});
}

} // namespace

namespace {

// The log of the listing, kept for the test to read; the services go with the test.
struct CapturedLogInstalled {
    std::shared_ptr<Platform::sim::CapturedLog> log =
        std::make_shared<Platform::sim::CapturedLog>();
    CapturedLogInstalled()
    {
        Platform::Services services;
        services.log = log;
        Platform::install(services);
    }
    ~CapturedLogInstalled() { Platform::uninstall(); }
};

} // namespace

// An entry file whose name is not UTF-8 is left out of the listing as every listing does, and
// said once for its folder and count, not at every listing.
TEST_F(DesktopEntriesTest, EntryFilesNamedOutsideUtf8AreSaidOnce)
{
    CapturedLogInstalled captured;
    write(user(QStringLiteral("plain.desktop")), app("Plain"));
    const QByteArray folder = QFile::encodeName(user(QString()));
    for (const char* name : {"caf\xe9.desktop", "\xff\xfe.desktop"}) {
        FILE* raw = std::fopen((folder + name).constData(), "w");
        ASSERT_NE(raw, nullptr);
        std::fputs(app("Misnamed").constData(), raw);
        std::fclose(raw);
    }
    const auto said = [&] { return captured.log->messages(QStringLiteral("launch")); };
    EXPECT_EQ(DesktopEntries::list(environment).size(), 1);
    ASSERT_EQ(said().size(), 1);
    EXPECT_EQ(said().first(), user(QString()).chopped(1) +
                                  QStringLiteral(" holds 2 desktop entry files whose names are "
                                                 "not UTF-8; they are not listed"));
    DesktopEntries::list(environment);
    EXPECT_EQ(said().size(), 1) << "said once";
}
