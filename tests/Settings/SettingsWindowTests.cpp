#include "App/AppModel.h"
#include "App/SettingsPages.h"
#include "App/SettingsRootView.h"
#include "Calendar/CalendarModel.h"
#include "Calendar/CalendarSettings.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardSettings.h"
#include "Files/DesktopSettings.h"
#include "KavoDock/KavoDockSettings.h"
#include "KavoList/KavoListModel.h"
#include "KavoList/KavoListSettings.h"
#include "Privacy/LockGateView.h"
#include "Privacy/PrivacyLockModel.h"
#include "Settings/SettingsFixture.h"
#include "Support/WaitFor.h"
#include "Timer/TimerSettings.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherSettings.h"
#include "WorldClock/WorldClockSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QStringList titles(const QList<SettingsTab>& tabs)
{
    QStringList result;
    for (const SettingsTab tab : tabs)
        result << SettingsTabs::title(tab);
    return result;
}

} // namespace

class SettingsWindowTest : public SettingsFixture {};

TEST_F(SettingsWindowTest, FirstOpenIsCentredTitledAndShowsTheSelectedPage)
{
    configuredModel();
    SettingsBridge::selectTab(SettingsTab::timer);
    EXPECT_EQ(SettingsBridge::window(), nullptr) << "selecting a page opens nothing";

    SettingsBridge::open();
    SettingsWindow* window = SettingsBridge::window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tolvane"));
    EXPECT_EQ(window->size(), QSize(560, 600));
    // Centred on the 1440 × 876 visible frame below the 24-point bar, in y-down terms.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(440, 24 + (876 - 600) / 2));
    ASSERT_NE(window->rootView().page(), nullptr);
    EXPECT_NE(window->rootView().page()->findChild<TimerSettings*>(), nullptr);
    EXPECT_EQ(sim.application->activations, 1);
}

TEST_F(SettingsWindowTest, ReopenKeepsTheWindowAndItsPlaceUnlessAFrameIsGiven)
{
    configuredModel();
    SettingsBridge::open();
    SettingsWindow* window = SettingsBridge::window();
    window->move(100, 150);
    window->close();
    EXPECT_FALSE(window->isVisible());

    SettingsBridge::open();
    EXPECT_EQ(SettingsBridge::window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(100, 150));

    // Beside a frame at y-up (100, 300, 200 × 400): origin (312, 100), so the top is at
    // 900 − 700 = 200 in y-down terms.
    SettingsBridge::open(Platform::ScreenRect{100, 300, 200, 400});
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(312, 200));

    // No screen: the window stays where it was.
    sim.screens->list.clear();
    SettingsBridge::open(Platform::ScreenRect{600, 300, 200, 400});
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(312, 200));
}

TEST_F(SettingsWindowTest, OpenRestoresAMinimisedWindow)
{
    configuredModel();
    SettingsBridge::open();
    SettingsWindow* window = SettingsBridge::window();
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    SettingsBridge::open();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(SettingsWindowTest, SelectTabWithoutAModelDoesNothing)
{
    SettingsBridge::configure(nullptr);
    SettingsBridge::selectTab(SettingsTab::privacy);
    EXPECT_EQ(AppModel::shared().settingsTab(), SettingsTab::general);
}

TEST_F(SettingsWindowTest, OpenWithoutAModelStopsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SettingsBridge::configure(nullptr);
    EXPECT_DEATH(SettingsBridge::open(),
                 "SettingsBridge.open\\(\\) used before configure\\(appModel:\\)");
}

TEST_F(SettingsWindowTest, LevelIsSevenWhileKeyInTheShippingAppAndPrototypeLaunches)
{
    struct Case {
        const char* name;
        QString identity;
        QStringList arguments;
        int whileKey;
    };
    const Case cases[] = {
        {"shipping app", shipping, {}, 7},
        {"prototype launch", other, {QStringLiteral("--floating-tools")}, 7},
        {"other run", other, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setIdentity(c.identity);
        setArguments(c.arguments);
        SettingsBridge::resetForTesting();
        configuredModel();
        QWidget elsewhere;
        elsewhere.show();

        SettingsBridge::open();
        SettingsWindow* window = SettingsBridge::window();
        ASSERT_TRUE(waitFor([&] { return window->isKey(); }));
        EXPECT_EQ(window->level(), c.whileKey);

        elsewhere.activateWindow();
        ASSERT_TRUE(waitFor([&] { return !window->isKey(); }));
        EXPECT_EQ(window->level(), 0);

        window->activateWindow();
        ASSERT_TRUE(waitFor([&] { return window->isKey(); }));
        EXPECT_EQ(window->level(), c.whileKey);

        SettingsBridge::open();
        SettingsBridge::open();
        EXPECT_EQ(SettingsBridge::levelObserverCountForTesting(), c.whileKey ? 2 : 0);
    }
}

TEST_F(SettingsWindowTest, TilesFollowTheKindOfRun)
{
    const QStringList full{"Shelf",     "Clipboard",          "Kavo List",
                           "Timer",     "Currency",           "Calculator",
                           "Kavo Dock", "World Clock",        "Weather & Calendar",
                           "Desktop",   "Kavo Launch",        "Keyboard",
                           "Mouse",     "Keyboard Shortcuts", "Appearance",
                           "Privacy"};
    const QStringList reduced{"Shelf",       "Clipboard", "Kavo List",  "Calendar",
                              "Timer",       "Currency",  "Calculator", "Kavo Dock",
                              "World Clock", "Weather",   "Appearance", "Privacy"};
    struct Case {
        const char* name;
        QString identity;
        QStringList arguments;
        QStringList expected;
    };
    const Case cases[] = {
        {"shipping app", shipping, {}, full},
        {"prototype launch", other, {QStringLiteral("--floating-tools")}, full},
        {"other run", other, {}, reduced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setIdentity(c.identity);
        setArguments(c.arguments);
        EXPECT_EQ(titles(SettingsPages::tiles()), c.expected);

        SettingsHomeView::resetTilesForTesting();
        SettingsHomeView home(AppModel::shared());
        QStringList shown;
        for (const SettingsTile* tile : home.tileButtons())
            shown << tile->title();
        EXPECT_EQ(shown, c.expected);
    }
    // Four adaptive columns fit the 480-point grid.
    EXPECT_EQ(SettingsPages::columnCount(SettingsPages::homeContentWidth), 4);
}

TEST_F(SettingsWindowTest, TilesBackButtonAndEscapeNavigate)
{
    AppModel& model = configuredModel();
    SettingsBridge::open();
    SettingsRootView& root = SettingsBridge::window()->rootView();
    EXPECT_FALSE(root.titleLabel().isHidden());
    EXPECT_TRUE(root.backButton().isHidden());

    auto* home = qobject_cast<SettingsHomeView*>(root.page());
    ASSERT_NE(home, nullptr);
    home->tileButtons().at(1)->click(); // Clipboard
    EXPECT_EQ(model.settingsTab(), SettingsTab::clipboard);
    ASSERT_NE(root.page(), nullptr);
    EXPECT_NE(root.page()->findChild<ClipboardSettings*>(), nullptr);
    EXPECT_TRUE(root.titleLabel().isHidden());
    EXPECT_FALSE(root.backButton().isHidden());

    root.backButton().click();
    EXPECT_EQ(model.settingsTab(), SettingsTab::general);
    EXPECT_NE(qobject_cast<SettingsHomeView*>(root.page()), nullptr);

    model.setSettingsTab(SettingsTab::privacy);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&root, &escape);
    EXPECT_EQ(model.settingsTab(), SettingsTab::general);
}

TEST_F(SettingsWindowTest, CalendarAndWeatherShareAPageInTheShippingApp)
{
    setIdentity(shipping);
    AppModel& model = configuredModel();
    SettingsBridge::open();
    SettingsRootView& root = SettingsBridge::window()->rootView();
    for (const SettingsTab tab : {SettingsTab::calendar, SettingsTab::weather}) {
        model.setSettingsTab(tab);
        ASSERT_TRUE(root.page());
        EXPECT_TRUE(root.page()->findChild<QWidget*>(QStringLiteral("weatherCalendarSettings")));
    }
    EXPECT_EQ(SettingsTabs::title(SettingsTab::calendar), QStringLiteral("Calendar"));
    // A page without a tile in this run still shows when selected.
    setIdentity(other);
    model.setSettingsTab(SettingsTab::desktop);
    ASSERT_TRUE(root.page());
    EXPECT_TRUE(root.page()->findChild<DesktopSettings*>());
}

// The runs with one icon per tool give weather and calendar a page each, the Weather pane with
// its own switch; the full runs give the world clock's page its floating section. Each pane is
// its tool's folder's, reached through the tool table.
TEST_F(SettingsWindowTest, EachPageShowsItsToolsPaneInEachKindOfRun)
{
    struct Case {
        const char* name;
        QString identity;
        SettingsTab page;
        std::function<bool(QWidget& page)> shows;
    };
    const Case cases[] = {
        {"the Weather pane alone", other, SettingsTab::weather,
         [](QWidget& page) {
             auto* pane = page.findChild<WeatherSettings*>();
             return pane && pane->enableSwitch() &&
                    !page.findChild<QWidget*>(QStringLiteral("weatherCalendarSettings"));
         }},
        {"the Calendar pane with its switch", other, SettingsTab::calendar,
         [](QWidget& page) {
             auto* pane = page.findChild<CalendarSettings*>();
             return pane && pane->sectionTitles().value(0) == QStringLiteral("Module") &&
                    !page.findChild<QWidget*>(QStringLiteral("weatherCalendarSettings"));
         }},
        {"the Kavo Dock pane", other, SettingsTab::kavoDock,
         [](QWidget& page) { return page.findChild<KavoDockSettings*>() != nullptr; }},
        {"the world clock without a floating section", other, SettingsTab::worldClock,
         [](QWidget& page) {
             auto* pane = page.findChild<WorldClockSettings*>();
             return pane && pane->sections().size() == 2;
         }},
        {"the world clock with its floating section", shipping, SettingsTab::worldClock,
         [](QWidget& page) {
             auto* pane = page.findChild<WorldClockSettings*>();
             return pane && pane->sections().size() == 3;
         }},
    };
    AppModel& model = configuredModel();
    SettingsBridge::open();
    SettingsRootView& root = SettingsBridge::window()->rootView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setIdentity(c.identity);
        // Through the home page, so the page is made afresh in this kind of run.
        model.setSettingsTab(SettingsTab::general);
        model.setSettingsTab(c.page);
        ASSERT_TRUE(root.page());
        EXPECT_TRUE(c.shows(*root.page()));
    }
}

TEST_F(SettingsWindowTest, PageSizes)
{
    using SettingsPages::PageSize;
    EXPECT_EQ(SettingsPages::pageSize(SettingsTab::general), std::nullopt);
    for (const SettingsTab tab : {SettingsTab::keyboard, SettingsTab::mouse})
        EXPECT_EQ(SettingsPages::pageSize(tab), (PageSize{std::nullopt}));
    for (const SettingsTab tab :
         {SettingsTab::items, SettingsTab::clipboard, SettingsTab::appearance, SettingsTab::privacy,
          SettingsTab::kavoList})
        EXPECT_EQ(SettingsPages::pageSize(tab), (PageSize{520}));
}

TEST_F(SettingsWindowTest, CloseButtonClosesTheKeyWindow)
{
    configuredModel();
    SettingsBridge::open();
    SettingsWindow* window = SettingsBridge::window();
    ASSERT_TRUE(waitFor([&] { return window->isKey(); }));
    window->rootView().closeButton().click();
    EXPECT_FALSE(window->isVisible());
    window->rootView().quitButton().click();
    EXPECT_EQ(sim.application->quits, 1);
}

// Ctrl+W (like a press of Enter or Space on the button) clicks Close a moment after the key:
// `animateClick`. A tool that opens in that moment (its shortcut, or a second launch asking for
// it) takes the keyboard from the settings window; the click must still close the settings
// window, not the tool the user just opened.
TEST_F(SettingsWindowTest, CtrlWClosesTheSettingsWindowWhenAToolTookTheKeyboardMeanwhile)
{
    configuredModel();
    SettingsBridge::open();
    SettingsWindow* window = SettingsBridge::window();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    QWidget tool;
    tool.setWindowTitle(QStringLiteral("World Clock"));

    ASSERT_EQ(window->rootView().closeButton().shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    window->rootView().closeButton().animateClick();
    tool.show();
    tool.activateWindow();
    ASSERT_TRUE(waitFor([&] { return tool.isActiveWindow(); }));

    EXPECT_TRUE(waitFor([&] { return !window->isVisible(); }));
    EXPECT_TRUE(tool.isVisible());
}

TEST_F(SettingsWindowTest, ItsLevelStacksItAmongTheFloatingPanels)
{
    setIdentity(shipping);
    configuredModel();
    auto& panels = *sim.panelWindows;
    QWidget timer;
    panels.prepare(&timer, 3);
    QWidget high;
    panels.prepare(&high, 8);
    timer.show();
    high.show();
    SettingsBridge::open();
    SettingsWindow* window = SettingsBridge::window();
    ASSERT_TRUE(waitFor([&] { return window->isKey(); }));
    EXPECT_EQ(panels.level(window), 7);
    EXPECT_EQ(panels.stackingOrder(), (QList<QWidget*>{&timer, window, &high}));
    EXPECT_FALSE(panels.ignoresMouseEvents(window)) << "an ordinary window takes its clicks";
    window->setLevel(0);
    EXPECT_EQ(panels.stackingOrder().first(), window);
}

TEST_F(SettingsWindowTest, OneSwitchTurnsWeatherAndCalendarOnAndOffTogether)
{
    setIdentity(shipping);
    AppModel& model = configuredModel();
    model.weather().setEnabled(true);
    model.calendar().setEnabled(false);
    SettingsBridge::open();
    model.setSettingsTab(SettingsTab::weather);
    SettingsRootView& root = SettingsBridge::window()->rootView();
    ASSERT_TRUE(root.page());
    auto* toggle = root.page()->findChild<QCheckBox*>(QStringLiteral("enableWeatherCalendar"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(shownText(toggle), QStringLiteral("Enable Weather & Calendar"));
    EXPECT_TRUE(toggle->isChecked()); // either switch on is enough
    toggle->click();
    EXPECT_FALSE(model.weather().isEnabled());
    EXPECT_FALSE(model.calendar().isEnabled());
    EXPECT_EQ(sim.defaults->standardSuite.value(QStringLiteral("weather.enabled")),
              QJsonValue(false));
    EXPECT_EQ(sim.defaults->standardSuite.value(QStringLiteral("calendar.enabled")),
              QJsonValue(false));
    toggle->click();
    EXPECT_TRUE(model.weather().isEnabled());
    EXPECT_TRUE(model.calendar().isEnabled());
    // A change made elsewhere shows at once.
    model.weather().setEnabled(false);
    model.calendar().setEnabled(false);
    EXPECT_FALSE(toggle->isChecked());
}

// The Clipboard and Kavo List pages as the settings window gets them from their folders: the
// clipboard's own hot key and the shortcut beside it in the words a person reads, its switch
// writing the model, and the Kavo List page whole behind KavoList's lock.
TEST_F(SettingsWindowTest, TheClipboardAndKavoListPagesComeWiredFromTheirFolders)
{
    AppModel& model = configuredModel();
    SettingsBridge::open();
    SettingsRootView& root = SettingsBridge::window()->rootView();

    model.setSettingsTab(SettingsTab::clipboard);
    ASSERT_TRUE(root.page());
    auto* clipboard = root.page()->findChild<ClipboardSettings*>();
    ASSERT_TRUE(clipboard);
    ASSERT_TRUE(clipboard->hotkeyPicker());
    QStringList hotkeys;
    for (int i = 0; i < clipboard->hotkeyPicker()->count(); ++i)
        hotkeys << clipboard->hotkeyPicker()->itemText(i);
    EXPECT_EQ(hotkeys, (QStringList{"Super+Shift+V", "Super+Alt+V", "Super+Alt+C", "Alt+Space"}));
    EXPECT_EQ(clipboard->hotkeyPicker()->toolTip(),
              QStringLiteral("Another way to open Clipboard & Kavo List, alongside Super+Alt+6 in "
                             "Keyboard Shortcuts."));
    clipboard->enableToggle()->click();
    EXPECT_FALSE(model.clipboard().isEnabled());
    clipboard->enableToggle()->click();
    EXPECT_TRUE(model.clipboard().isEnabled());

    model.privacy().setKavoListLockEnabled(true);
    model.privacy().lockNow();
    sim.authentication->hold = true;
    model.setSettingsTab(SettingsTab::kavoList);
    ASSERT_TRUE(root.page());
    auto* gate = root.page()->findChild<LockGateView*>();
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->module(), OwnModule::kavoList);
    ASSERT_TRUE(gate->placeholder());
    EXPECT_FALSE(root.page()->findChild<KavoListSettings*>()) << "not even its switch shows";
    gate->placeholder()->unlockButton().click();
    ASSERT_EQ(sim.authentication->heldCount(), 1);
    sim.authentication->answerHeld({Platform::Authentication::Outcome::success, {}});
    ASSERT_TRUE(waitFor([&] { return gate->content() != nullptr; }));
    auto* kavoList = qobject_cast<KavoListSettings*>(gate->content());
    ASSERT_TRUE(kavoList);
    EXPECT_EQ(kavoList->width(), 520);
    kavoList->enableToggle()->click();
    EXPECT_FALSE(model.kavoList().isEnabled());
}
