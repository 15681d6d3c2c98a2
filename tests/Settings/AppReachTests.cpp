// What a user of the running app reaches: the status items' faces and menus, and the settings
// window from the floating tools and the app menu, over the app's own launch wiring.
#include "App/AppDelegate.h"
#include "App/FloatingToolsSetup.h"
#include "Calendar/CalendarModel.h"
#include "Calendar/CalendarPanelController.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "Floating/Pieces/HoverHints.h"
#include "Floating/StatusItems/AppMenu.h"
#include "Floating/StatusItems/StatusItems.h"
#include "Floating/StatusItems/Updates.h"
#include "Settings/SettingsFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

QStringList titles(const QMenu& menu)
{
    QStringList result;
    for (const QAction* action : menu.actions())
        result << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return result;
}

} // namespace

class AppReachTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        StatusItems::resetSharedForTesting();
        Updates::resetSharedForTesting();
        FloatingTools::resetForTesting();
        sim.displaySleep->asleep = true; // no fades to wait for
    }
    void TearDown() override
    {
        if (QMenu* menu = AppMenu::openMenu())
            delete menu;
        FloatingTools::resetForTesting();
        StatusItems::resetSharedForTesting();
        SettingsFixture::TearDown();
    }
    Platform::StatusBarButton& button(const StatusItems::Role& role)
    {
        auto* item = StatusItems::shared().item(role);
        EXPECT_NE(item, nullptr);
        return item->button();
    }
};

TEST_F(AppReachTest, CoreStatusItemsShowTheirImagesHintsAndAccessibleNames)
{
    setIdentity(shipping);
    AppDelegate().applicationDidFinishLaunching();
    const struct {
        const char* name;
        StatusItems::Role role;
        QString label;
        QString hint;
        bool followsTheBarsInk; // a template image, not a picture of its own
    } cases[] = {
        {"navigation", StatusItems::Role::navigation(), QStringLiteral("Tolvane"),
         QStringLiteral("Your Tolvane tools — right-click for Settings"), false},
        {"Shelf", StatusItems::Role::shelf(), QStringLiteral("Shelf"),
         QStringLiteral("Organize your tray icons — right-click for Settings"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& b = button(c.role);
        ASSERT_FALSE(b.image().isNull());
        const QImage image = b.image().pixmap(QSize(18, 18)).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        }
        EXPECT_GT(inked, 20) << "an image that draws something";
        EXPECT_EQ(b.accessibilityLabel(), c.label);
        EXPECT_EQ(b.accessibilityHelp(), c.hint);
        EXPECT_EQ(b.image().isMask(), c.followsTheBarsInk);
        // Usage hints are on: the capsule replaces the plain tool tip.
        EXPECT_TRUE(b.toolTip().isEmpty());
    }
}

TEST_F(AppReachTest, TheNavigationItemOffersTheAppMenuWhichOpensSettings)
{
    setIdentity(shipping);
    AppModel& model = AppModel::shared();
    AppDelegate().applicationDidFinishLaunching();
    model.setSettingsTab(SettingsTab::timer);

    // A left click opens the capsule panel; the right click shows the app menu.
    for (const auto click : {Platform::MouseButton::right}) {
        button(StatusItems::Role::navigation()).sendClick(click);
        QMenu* menu = AppMenu::openMenu();
        ASSERT_NE(menu, nullptr);
        // No update feed in this run, so no "Check for Updates…".
        EXPECT_EQ(titles(*menu), (QStringList{"Settings…", "—", "Quit Tolvane"}));
    }
    AppMenu::openMenu()->actions().first()->trigger();
    ASSERT_NE(SettingsBridge::window(), nullptr);
    EXPECT_TRUE(SettingsBridge::window()->isVisible());
    EXPECT_EQ(model.settingsTab(), SettingsTab::general);

    // The Shelf's item opens Settings at the Shelf page; a left click is still its own.
    button(StatusItems::Role::shelf()).sendClick(Platform::MouseButton::right);
    ASSERT_NE(AppMenu::openMenu(), nullptr);
    AppMenu::openMenu()->actions().first()->trigger();
    EXPECT_EQ(model.settingsTab(), SettingsTab::items);
}

TEST_F(AppReachTest, TheAppMenuListsCheckForUpdatesWhileTheChecksRun)
{
    setIdentity(shipping);
    sim.bundle->infoValue.insert(Updates::feedKey, QStringLiteral("https://example.org/feed"));
    Updates::shared().start();
    ASSERT_TRUE(Updates::shared().isStarted());
    std::unique_ptr<QMenu> menu(AppMenu::make(SettingsTab::general));
    EXPECT_EQ(titles(*menu), (QStringList{"Settings…", "Check for Updates…", "—", "Quit Tolvane"}));
    menu->actions().last()->trigger();
    EXPECT_EQ(sim.application->quits, 1);
}

TEST_F(AppReachTest, AFloatingToolOpensItsSettingsPageBesideItself)
{
    setIdentity(shipping);
    AppModel& model = configuredModel();
    FloatingToolsSetup::configure(model);

    FloatingTools::openSettings(FloatingToolID::weatherCalendar);
    ASSERT_NE(SettingsBridge::window(), nullptr);
    EXPECT_TRUE(SettingsBridge::window()->isVisible());
    EXPECT_EQ(model.settingsTab(), SettingsTab::weather);

    auto& timer = FloatingTools::host(FloatingToolID::timer);
    timer.show();
    // Near the left edge, so that the settings window fits on its right.
    Platform::ScreenRect frame = timer.panel()->frame();
    frame.x = 40;
    timer.setFrame(frame, false);
    FloatingTools::openSettings(FloatingToolID::timer);
    EXPECT_EQ(model.settingsTab(), SettingsTab::timer);
    // 12 points right of the timer's content frame, top edges level (y-up).
    const auto beside = *timer.compositionFrame();
    const QRect window = SettingsBridge::window()->frameGeometry();
    EXPECT_EQ(window.left(), int(beside.maxX() + 12));
    EXPECT_TRUE(sim.log->messages(QStringLiteral("launch"))
                    .contains(QStringLiteral("FloatingTools.openSettings(for: timer)")));
}

TEST_F(AppReachTest, TheCalendarListPanelsSettingsControlOpensTheCalendarPage)
{
    // A run with one icon per tool, where the calendar has its list panel and a page of its own.
    AppDelegate().applicationDidFinishLaunching();
    auto& calendar = CalendarPanelController::shared();
    calendar.toggleCentered();
    ASSERT_TRUE(calendar.isShown());
    auto* settings =
        calendar.panel()->findChild<QAbstractButton*>(QStringLiteral("calendar.footer.settings"));
    ASSERT_NE(settings, nullptr);

    settings->click();
    EXPECT_FALSE(calendar.isShown());
    ASSERT_NE(SettingsBridge::window(), nullptr);
    EXPECT_TRUE(SettingsBridge::window()->isVisible());
    EXPECT_EQ(AppModel::shared().settingsTab(), SettingsTab::calendar);
    calendar.resetForTesting();
}
