// Runs on a private session bus (dbus-run-session): the host against fake item programs.
#include "Platform/linux/tray/DBusMenuBarItems.h"
#include "Support/FakeTrayItem.h"
#include "Support/IconTheme.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QDBusConnectionInterface>
#include <QImage>
#include <QJsonObject>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Platform::linux_backend::DBusMenuBarItems;

class TrayItemBusTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }
    void TearDown() override
    {
        fakes.clear();
        host.reset();
        waitFor(
            [] {
                return !QDBusConnection::sessionBus().interface()->isServiceRegistered(
                    DBusMenuBarItems::watcherName);
            },
            2000);
        SimPlatformTest::TearDown();
    }
    DBusMenuBarItems& makeHost()
    {
        host = std::make_unique<DBusMenuBarItems>(QDBusConnection::sessionBus(), sim.statusBar,
                                                  sim.menuBarAllowListStore);
        host->start();
        return *host;
    }
    FakeTrayItem& fake(FakeTrayItem::Options options)
    {
        fakes.push_back(std::make_unique<FakeTrayItem>(QStringLiteral("fake%1").arg(fakes.size()),
                                                       std::move(options)));
        return *fakes.back();
    }
    std::optional<Platform::MenuBarItemRecord> record(const QString& id) const
    {
        for (const auto& r : host->items()) {
            if (r.id == id)
                return r;
        }
        return std::nullopt;
    }
    bool loggedContaining(const QString& text) const
    {
        const auto lines = sim.log->messages(QStringLiteral("trayitems"));
        return std::any_of(lines.begin(), lines.end(),
                           [&](const QString& l) { return l.contains(text); });
    }

    std::unique_ptr<DBusMenuBarItems> host;
    std::vector<std::unique_ptr<FakeTrayItem>> fakes;
};

TEST_F(TrayItemBusTest, HostsWhenNobodyWatchesAndTakesBothRegistrationForms)
{
    auto& items = makeHost();
    ASSERT_TRUE(items.isHosting());
    auto& byName =
        fake({.id = "mail.app", .title = "Mail", .toolTipTitle = "3 unread", .pixmapSide = 22});
    auto& byPath = fake({.id = "chat.app", .title = "Chat", .path = "/org/chat/Item"});
    ASSERT_TRUE(byName.registerWithWatcher());
    ASSERT_TRUE(byPath.registerWithWatcher(true));
    ASSERT_TRUE(waitFor([&] { return items.items().size() == 2 && items.hasReadItems(); }));

    const auto mail = record("mail.app");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->handle, byName.busName() + "/StatusNotifierItem");
    EXPECT_EQ(mail->title, "Mail");
    EXPECT_EQ(mail->toolTipTitle, "3 unread");
    EXPECT_EQ(mail->pixmap.size(), QSize(22, 22));
    EXPECT_EQ(QColor(mail->pixmap.pixel(3, 3)), QColor(0xd0, 0, 0));
    EXPECT_EQ(mail->pid, QCoreApplication::applicationPid());
    const auto chat = record("chat.app");
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->handle, byPath.busName() + "/org/chat/Item");
    EXPECT_EQ(chat->objectPath, "/org/chat/Item");

    // Each new app is listed, allowed, and stands in the bar.
    EXPECT_EQ(sim.menuBarAllowListStore->isAllowed("mail.app"), true);
    EXPECT_EQ(sim.statusBar->shownItemsLeftToRight().size(), 2);
    EXPECT_EQ(items.registeredServices().size(), 2);

    // A title change is read again.
    byName.setTitle("Mail (1)");
    ASSERT_TRUE(
        waitFor([&] { return record("mail.app") && record("mail.app")->title == "Mail (1)"; }));
}

TEST_F(TrayItemBusTest, AnItemLeavesWithItsOwnerAndDisallowedAppsLeaveTheBar)
{
    auto& items = makeHost();
    auto* leaving = &fake({.id = "gone.app", .title = "Gone"});
    fake({.id = "stays.app", .title = "Stays"}).registerWithWatcher();
    leaving->registerWithWatcher();
    ASSERT_TRUE(waitFor([&] { return items.items().size() == 2; }));

    fakes.front().reset();
    ASSERT_TRUE(waitFor([&] { return items.items().size() == 1; }));
    EXPECT_FALSE(record("gone.app"));
    EXPECT_EQ(sim.statusBar->shownItemsLeftToRight().size(), 1);

    QJsonArray list = sim.menuBarAllowListStore->list;
    for (qsizetype i = 1; i < list.size(); i += 2)
        list.replace(i, QJsonObject{{"isAllowed", false}});
    sim.menuBarAllowListStore->write(list);
    ASSERT_TRUE(record("stays.app"));
    EXPECT_FALSE(record("stays.app")->inBar);
    EXPECT_TRUE(sim.statusBar->shownItemsLeftToRight().isEmpty());
}

TEST_F(TrayItemBusTest, BadInputIsDroppedWithOneLogLine)
{
    auto& items = makeHost();
    fake({.id = "wrong.type", .overrides = {{"Title", 5}}}).registerWithWatcher();
    fake({.id = "bad.pixmap", .title = "Pix", .pixmapSide = 4, .pixmapBytes = 10})
        .registerWithWatcher();
    fake({.id = "huge.pixmap", .title = "Huge", .pixmapSide = 300}).registerWithWatcher();
    fake({.id = "path.icon", .title = "Path", .iconName = "/etc/passwd"}).registerWithWatcher();
    fake(
        {.id = "deep.menu", .title = "Deep", .itemIsMenu = true, .menu = FakeTrayItem::deepMenu(9)})
        .registerWithWatcher();
    ASSERT_TRUE(waitFor([&] { return items.hasReadItems() && items.items().size() == 4; }));

    EXPECT_FALSE(record("wrong.type"));
    EXPECT_TRUE(loggedContaining("dropped: Title is not a string"));
    EXPECT_TRUE(record("bad.pixmap")->pixmap.isNull());
    EXPECT_TRUE(loggedContaining("a pixmap of 4×4 with 10 bytes dropped"));
    EXPECT_TRUE(record("huge.pixmap")->pixmap.isNull());
    EXPECT_TRUE(record("path.icon")->iconName.isEmpty());

    ASSERT_TRUE(items.activate(record("deep.menu")->handle, {10, 10}));
    ASSERT_TRUE(waitFor([&] { return loggedContaining("menu dropped"); }));
    EXPECT_EQ(items.openMenu(), nullptr);
}

// Another program names its icon, and the theme folders hold whatever the user's own folders
// do: a named pipe where the icon should be is refused, never waited on, while the icons beside
// it, in the theme and in the folder the item names itself, come in.
TEST_F(TrayItemBusTest, IconsOtherProgramsNameAreReadAsideAndAPipeIsRefused)
{
    QTemporaryDir themes;
    QTemporaryDir own;
    const IconTheme theme(themes.path(), QStringLiteral("hicolor"), QStringLiteral("22x22/apps"),
                          22);
    ASSERT_TRUE(theme.addPicture(QStringLiteral("tray-good"), Qt::red));
    ASSERT_TRUE(theme.addPipe(QStringLiteral("tray-fifo")));
    QImage blue(22, 22, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(own.path() + QStringLiteral("/tray-own.png")));
    const IconThemeInUse inUse(themes.path(), QStringLiteral("hicolor"));

    auto& items = makeHost();
    fake({.id = "fifo.icon", .title = "Fifo", .iconName = "tray-fifo"}).registerWithWatcher();
    fake({.id = "good.icon", .title = "Good", .iconName = "tray-good"}).registerWithWatcher();
    fake({.id = "own.icon",
          .title = "Own",
          .iconName = "tray-own",
          .overrides = {{"IconThemePath", own.path()}}})
        .registerWithWatcher();
    ASSERT_TRUE(waitFor([&] { return items.hasReadItems() && items.items().size() == 3; }));
    ASSERT_TRUE(waitFor(
        [&] {
            return !record("good.icon")->pixmap.isNull() && !record("own.icon")->pixmap.isNull() &&
                   loggedContaining("icon tray-fifo refused");
        },
        20000));
    EXPECT_TRUE(record("fifo.icon")->pixmap.isNull());
    EXPECT_TRUE(loggedContaining("tray-fifo.png: it is a FIFO"));
    EXPECT_EQ(record("good.icon")->pixmap.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(record("own.icon")->pixmap.pixelColor(10, 10), QColor(Qt::blue));

    host->waitForIconsForTesting();
}

TEST_F(TrayItemBusTest, ActivateAndTheMenuReachTheItem)
{
    auto& items = makeHost();
    auto& plain = fake({.id = "plain.app", .title = "Plain"});
    auto& menu = fake({.id = "menu.app",
                       .title = "Menu",
                       .itemIsMenu = true,
                       .menu = {{1, "_Open", {}}, {2, "Quit && leave", {}}}});
    plain.registerWithWatcher();
    menu.registerWithWatcher();
    ASSERT_TRUE(waitFor([&] { return items.hasReadItems() && items.items().size() == 2; }));

    ASSERT_TRUE(items.activate(record("plain.app")->handle, {12, 34}));
    ASSERT_TRUE(waitFor([&] { return plain.calls.contains("Activate 12 34"); }));
    ASSERT_TRUE(items.contextMenu(record("plain.app")->handle, {5, 6}));
    ASSERT_TRUE(waitFor([&] { return plain.calls.contains("ContextMenu 5 6"); }));

    ASSERT_TRUE(items.activate(record("menu.app")->handle, {40, 24}));
    ASSERT_TRUE(waitFor([&] { return items.openMenu() != nullptr; }));
    const auto actions = items.openMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Open");
    EXPECT_EQ(actions[1]->text(), "Quit &&&& leave");
    EXPECT_TRUE(menu.calls.isEmpty());
    actions[0]->trigger();
    ASSERT_TRUE(waitFor([&] { return menu.calls.contains("Event 1 clicked"); }));
}

TEST_F(TrayItemBusTest, UnderAnotherWatcherItOnlyReadsAndHandsOverWhenReplaced)
{
    // The first host plays the desktop's watcher.
    auto desktopBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "desktop");
    {
        DBusMenuBarItems desktop(desktopBus, nullptr, nullptr);
        desktop.start();
        ASSERT_TRUE(desktop.isHosting());
        fake({.id = "a.app", .title = "A"}).registerWithWatcher();
        ASSERT_TRUE(waitFor([&] { return desktop.registeredServices().size() == 1; }));

        auto& reader = makeHost();
        EXPECT_FALSE(reader.isHosting());
        ASSERT_TRUE(waitFor([&] { return reader.hasReadItems() && reader.items().size() == 1; }));
        EXPECT_TRUE(reader.items().first().inBar);
        EXPECT_EQ(reader.items().first().frame, QRectF());
        EXPECT_TRUE(sim.statusBar->shownItemsLeftToRight().isEmpty());
    }
    QDBusConnection::disconnectFromBus("desktop");
    // The desktop's watcher left: Tolvane takes the name over.
    ASSERT_TRUE(waitFor([&] { return host->isHosting(); }));
}
