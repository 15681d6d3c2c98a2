#include "FilesTestSupport.h"

#include "Files/FloatingDesktopState.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/UserDefaults.h"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

class FloatingDesktopStateTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        auto& state = FloatingDesktopState::shared();
        // The one state lives for the whole run: bring it back to a known folder and no
        // open category.
        state.useFolderForTesting(folder(QStringLiteral("Desktop")));
        state.select(std::nullopt);
        if (state.selectedCategory())
            state.select(std::nullopt);
    }
    void TearDown() override
    {
        FloatingDesktopCapture::install(nullptr);
        FloatingDesktopState::shared().index().stop();
        FolderIndex::waitForBackgroundWorkForTesting();
        FloatingDesktopState::waitForBackgroundReadsForTesting();
        QCoreApplication::processEvents();
        FloatingTools::resetForTesting();
        FilesTest::TearDown();
    }
    static FloatingDesktopState& state() { return FloatingDesktopState::shared(); }
};

TEST_F(FloatingDesktopStateTest, SelectTogglesAndAlwaysScrollsBack)
{
    using C = FileCategory;
    struct Step {
        std::optional<C> argument;
        std::optional<C> expected;
    };
    const Step steps[] = {{C::pdfs, C::pdfs},     {C::pdfs, std::nullopt},
                          {C::images, C::images}, {std::nullopt, std::nullopt},
                          {C::movies, C::movies}, {C::documents, C::documents}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.argument ? FileCategories::rawValue(*s.argument).toStdString() : "nil");
        const int before = state().scrollRequest();
        state().select(s.argument);
        EXPECT_EQ(state().selectedCategory(), s.expected);
        EXPECT_EQ(state().scrollRequest(), before + 1);
    }
}

TEST_F(FloatingDesktopStateTest, NavigationSeesRawValues)
{
    EXPECT_EQ(
        state().categories(),
        (QStringList{QStringLiteral("pdfs"), QStringLiteral("images"), QStringLiteral("movies"),
                     QStringLiteral("screenshots"), QStringLiteral("documents")}));
    state().select(QStringLiteral("screenshots"));
    EXPECT_EQ(state().selected(), QStringLiteral("screenshots"));
    state().select(QStringLiteral("screenshots"));
    EXPECT_EQ(state().selected(), std::nullopt);
    state().select(QStringLiteral("images"));
    state().select(QStringLiteral("nonsense"));
    EXPECT_EQ(state().selected(), std::nullopt);
}

TEST_F(FloatingDesktopStateTest, ArrowKeysCycleAndWrap)
{
    using C = FileCategory;
    struct Case {
        std::optional<C> from;
        int key;
        C to;
    };
    const Case cases[] = {
        {std::nullopt, Qt::Key_Right, C::pdfs},     {std::nullopt, Qt::Key_Down, C::pdfs},
        {std::nullopt, Qt::Key_Left, C::documents}, {std::nullopt, Qt::Key_Up, C::documents},
        {C::documents, Qt::Key_Right, C::pdfs},     {C::pdfs, Qt::Key_Up, C::documents},
        {C::images, Qt::Key_Down, C::movies},       {C::movies, Qt::Key_Left, C::images},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        state().select(std::nullopt);
        if (c.from)
            state().select(*c.from);
        const int before = state().scrollRequest();
        EXPECT_TRUE(state().handleKey(c.key));
        EXPECT_EQ(state().selectedCategory(), c.to);
        EXPECT_EQ(state().scrollRequest(), before + 1);
    }
    const int before = state().scrollRequest();
    const auto selected = state().selectedCategory();
    for (const int key :
         {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_A), int(Qt::Key_Escape)}) {
        EXPECT_FALSE(state().handleKey(key));
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        EXPECT_FALSE(state().handleKey(event));
    }
    EXPECT_EQ(state().selectedCategory(), selected);
    EXPECT_EQ(state().scrollRequest(), before);
}

TEST_F(FloatingDesktopStateTest, SwitchWritesOnlyChangesAndClosesWhenTurnedOff)
{
    auto& defaults = sim.defaults->standardSuite;
    state().setEnabled(true);
    const int writes = defaults.writes;
    state().setEnabled(state().isEnabled());
    EXPECT_EQ(defaults.writes, writes);

    auto& host = FloatingTools::host(FloatingToolID::desktop);
    host.makeContent = [] { return new QWidget; };
    host.show();
    ASSERT_TRUE(waitFor([&] { return host.isVisible(); }));
    state().setEnabled(false);
    EXPECT_EQ(defaults.values.value(QStringLiteral("desktop.enabled")), QJsonValue(false));
    ASSERT_TRUE(waitFor([&] { return !host.isVisible(); }));
    state().setEnabled(true);
    EXPECT_EQ(defaults.values.value(QStringLiteral("desktop.enabled")), QJsonValue(true));
    EXPECT_FALSE(host.isVisible());
}

TEST_F(FloatingDesktopStateTest, FolderRule)
{
    const auto home = sim.process->realHome;
    struct Case {
        const char* name;
        std::optional<QString> desktopDir;
        bool selftest;
        std::optional<QString> appStore;
        std::optional<QString> userDirs; // the content of user-dirs.dirs
        QString expected;
    };
    const auto store = folder(QStringLiteral("store"));
    const Case cases[] = {
        {"variable",
         QStringLiteral("/srv/fixture desktop"),
         false,
         {},
         {},
         QStringLiteral("/srv/fixture desktop")},
        {"empty variable", QString(), false, {}, {}, home + QStringLiteral("/Desktop")},
        {"self-test", {}, true, store, {}, store + QStringLiteral("/SelftestDesktop")},
        {"self-test without scratch", {}, true, {}, {}, home + QStringLiteral("/Desktop")},
        {"user dirs",
         {},
         false,
         {},
         QStringLiteral("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"),
         home + QStringLiteral("/Schreibtisch")},
        {"user dirs absolute",
         {},
         false,
         {},
         QStringLiteral("# c\nXDG_DESKTOP_DIR=\"/data/desk\"\n"),
         QStringLiteral("/data/desk")},
        {"user dirs relative",
         {},
         false,
         {},
         QStringLiteral("XDG_DESKTOP_DIR=\"desk\"\n"),
         home + QStringLiteral("/Desktop")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.process->environment.clear();
        if (c.desktopDir)
            setEnv(QStringLiteral("TOLVANE_DESKTOP_DIR"), *c.desktopDir);
        if (c.appStore)
            setEnv(QStringLiteral("APP_STORE"), *c.appStore);
        setArguments(c.selftest ? QStringList{QStringLiteral("--floating-selftest")}
                                : QStringList{});
        // An isolated run reads the user's own settings from the real home.
        const auto config =
            c.appStore ? home + QStringLiteral("/.config") : sim.paths->configHome();
        QDir().mkpath(config);
        QFile::remove(config + QStringLiteral("/user-dirs.dirs"));
        if (c.userDirs) {
            QFile f(config + QStringLiteral("/user-dirs.dirs"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.userDirs->toUtf8());
        }
        EXPECT_EQ(FloatingDesktopState::desktopFolder(), c.expected);
    }
}

// The Desktop of a user whose $HOME is not the user database's home is found under $HOME, as
// every desktop program finds it, also in an isolated run that has moved $HOME since.
TEST_F(FloatingDesktopStateTest, DesktopStartsFromTheHomeVariable)
{
    const auto databaseHome = sim.process->realHome;
    const auto variableHome = folder(QStringLiteral("people/ann"));
    struct Case {
        const char* name;
        std::optional<QString> startHome;
        std::optional<QString> userDirs; // user-dirs.dirs in that home's settings
        QString expected;
    };
    const Case cases[] = {
        {"$HOME differs", variableHome, {}, variableHome + QStringLiteral("/Desktop")},
        {"$HOME differs, user dirs", variableHome,
         QStringLiteral("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"),
         variableHome + QStringLiteral("/Schreibtisch")},
        {"$HOME empty", QString(), {}, databaseHome + QStringLiteral("/Desktop")},
        {"$HOME unset", std::nullopt, {}, databaseHome + QStringLiteral("/Desktop")},
    };
    const auto store = folder(QStringLiteral("store"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.process->environment.clear();
        sim.process->startHome = c.startHome;
        setEnv(QStringLiteral("APP_STORE"), store);
        setEnv(QStringLiteral("HOME"), store + QStringLiteral("/Home"));
        setArguments({});
        const QString home = c.startHome && !c.startHome->isEmpty() ? *c.startHome : databaseHome;
        const QString config = home + QStringLiteral("/.config");
        QDir().mkpath(config);
        QFile::remove(config + QStringLiteral("/user-dirs.dirs"));
        if (c.userDirs) {
            QFile f(config + QStringLiteral("/user-dirs.dirs"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.userDirs->toUtf8());
        }
        EXPECT_EQ(FileSource::userHome(), home);
        EXPECT_EQ(FloatingDesktopState::desktopFolder(), c.expected);
    }
    sim.process->startHome.reset();
}

TEST_F(FloatingDesktopStateTest, AnotherFolderClosesTheCategoryAndStartsAtOnce)
{
    const auto other = folder(QStringLiteral("Other"));
    write(QStringLiteral("Other/a.pdf"), "%PDF-1.4\n");
    state().select(FileCategory::screenshots);
    const int scroll = state().scrollRequest();
    int replaced = 0;
    QObject scope; // ends the connection with the test
    QObject::connect(&state(), &FloatingDesktopState::indexChanged, &scope,
                     [&replaced] { ++replaced; });
    setEnv(QStringLiteral("FLOATING_DIAG"), QStringLiteral("1"));
    state().useFolderForTesting(other);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(state().selectedCategory(), std::nullopt);
    EXPECT_EQ(state().scrollRequest(), scroll);
    EXPECT_TRUE(state().index().isMonitoring());
    ASSERT_TRUE(waitFor([] { return state().index().count(FileCategory::pdfs) == 1; }));
    // Every apply tells the counts, and an event landing while the folder is read makes one
    // more read; each tells the same counts.
    const auto lines =
        QString::fromUtf8(sim.process->standardError).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    for (const auto& line : lines)
        EXPECT_EQ(line, QStringLiteral("FLOATDIAG desktop.counts pdfs=1 images=0 movies=0 "
                                       "screenshots=0 documents=0 status=ready"));
}

TEST_F(FloatingDesktopStateTest, OpeningAgainKeepsTheIndexAndScrollsBack)
{
    const auto shots = folder(QStringLiteral("Pictures/Screenshots"));
    sim.screenshots->folder = shots;
    state().opened();
    ASSERT_TRUE(waitFor([] { return state().index().fullScans() >= 1; }));
    const int scans = state().index().fullScans();
    // The preferences come from the background; until then the last read ones stay.
    ASSERT_TRUE(waitFor([&] { return state().screenshots().location == shots; }));
    sim.screenshots->folder.reset();
    const int scroll = state().scrollRequest();
    int changes = 0;
    QObject scope; // ends the connection with the test
    QObject::connect(&state(), &FloatingDesktopState::changed, &scope, [&changes] { ++changes; });
    state().opened();
    EXPECT_EQ(state().scrollRequest(), scroll + 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(state().screenshots().location, shots);
    ASSERT_TRUE(waitFor([] { return state().screenshots().location == std::nullopt; }));
    EXPECT_EQ(changes, 2); // once more, for the new answer
    FolderIndex::waitForBackgroundWorkForTesting();
    QCoreApplication::processEvents();
    EXPECT_EQ(state().index().fullScans(), scans);

    // An answer that is the same as the last tells nothing.
    state().opened();
    ASSERT_TRUE(FloatingDesktopState::waitForBackgroundReadsForTesting());
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 3);
}

TEST_F(FloatingDesktopStateTest, CaptureClosesEveryToolThenRunsOnce)
{
    int captures = 0;
    FloatingDesktopCapture::install(
        std::make_shared<ScriptedFloatingDesktopCapture>([&captures] { ++captures; }));
    QList<FloatingToolHost*> hosts;
    for (const auto tool :
         {FloatingToolID::desktop, FloatingToolID::calculator, FloatingToolID::timer}) {
        auto& host = FloatingTools::host(tool);
        host.makeContent = [] { return new QWidget; };
        host.show();
        hosts << &host;
    }
    // A panel no tool host owns (the Kavo Dock's, with its share column) is in the way too.
    FloatingPanel dock(QSize(200, 300), new QWidget, std::make_shared<FloatingHitRegions>(), false);
    dock.show();
    ASSERT_TRUE(waitFor([&] {
        return dock.isVisible() &&
               std::all_of(hosts.begin(), hosts.end(), [](auto* h) { return h->isVisible(); });
    }));
    state().capture();
    EXPECT_EQ(captures, 0); // not before the tools are out of the way
    ASSERT_TRUE(waitFor([&] { return captures == 1; }));
    for (auto* h : hosts)
        EXPECT_FALSE(h->isVisible());
    EXPECT_FALSE(dock.isVisible());
    EXPECT_EQ(sim.screenshots->captures, 0);

    // Without the hook the screenshot tool starts; by then the first capture ran only once.
    // With no save folder of the desktop's own, the picture is to land in the shown folder
    // (the Desktop), where the settings pane says screenshots go; with one, there.
    FloatingDesktopCapture::install(nullptr);
    sim.screenshots->folder.reset();
    state().capture();
    ASSERT_TRUE(waitFor([&] { return sim.screenshots->captures == 1; }));
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(sim.screenshots->captureFolder, folder(QStringLiteral("Desktop")));
    sim.screenshots->folder = folder(QStringLiteral("Shots"));
    state().capture();
    ASSERT_TRUE(waitFor([&] { return sim.screenshots->captures == 2; }));
    EXPECT_EQ(sim.screenshots->captureFolder, folder(QStringLiteral("Shots")));
}

TEST_F(FloatingDesktopStateTest, CaptureWithNothingToCaptureWithBeepsSaysWhatAndClosesNothing)
{
    auto& host = FloatingTools::host(FloatingToolID::desktop);
    host.makeContent = [] { return new QWidget; };
    host.show();
    ASSERT_TRUE(waitFor([&] { return host.isVisible(); }));
    sim.screenshots->available = false;
    int changes = 0;
    QObject::connect(&state(), &FloatingDesktopState::changed, &host, [&changes] { ++changes; });

    state().capture();
    EXPECT_EQ(sim.sound->alerts, 1);
    EXPECT_EQ(state().captureProblem(),
              QStringLiteral("No screenshot program found. Install sim-screenshot."));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(sim.log->messages(QStringLiteral("files")).isEmpty());
    // Nothing starts later either, and the tool stays.
    QTest::qWait(FloatingDesktopState::captureDelayMilliseconds + 100);
    EXPECT_EQ(sim.screenshots->captures, 0);
    EXPECT_TRUE(host.isVisible());

    // Once there is something to capture with, the message goes and the tools step aside.
    sim.screenshots->available = true;
    state().capture();
    EXPECT_EQ(state().captureProblem(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return sim.screenshots->captures == 1; }));
    EXPECT_FALSE(host.isVisible());
    EXPECT_EQ(sim.sound->alerts, 1);

    // A program that fails to start in the moment between still gets a beep and the message.
    sim.screenshots->captureStarts = false;
    state().capture();
    ASSERT_TRUE(waitFor([&] { return sim.screenshots->captures == 2; }));
    EXPECT_EQ(sim.sound->alerts, 2);
    EXPECT_TRUE(state().captureProblem().has_value());
    // The next time the tool comes on screen it starts without the old message.
    state().opened();
    EXPECT_EQ(state().captureProblem(), std::nullopt);
}

TEST(MissingCaptureText, NamesEveryProgramAsASentence)
{
    struct Case {
        QStringList programs;
        const char* expected;
    };
    for (const auto& c : {
             Case{{QStringLiteral("a")}, "No screenshot program found. Install a."},
             Case{{QStringLiteral("a"), QStringLiteral("b")},
                  "No screenshot program found. Install a or b."},
             Case{{QStringLiteral("gnome-screenshot"), QStringLiteral("spectacle"),
                   QStringLiteral("xfce4-screenshooter")},
                  "No screenshot program found. Install gnome-screenshot, spectacle or "
                  "xfce4-screenshooter."},
         }) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FloatingDesktopState::missingCaptureText(c.programs),
                  QString::fromUtf8(c.expected));
    }
}

} // namespace
