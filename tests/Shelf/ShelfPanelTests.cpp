#include "ShelfFixture.h"

#include "Floating/Panels/FloatingPanel.h"
#include "Shelf/FloatingShelf.h"
#include "Shelf/FloatingShelfOpener.h"
#include "Shelf/IconTile.h"
#include "Shelf/ItemsSettings.h"
#include "Shelf/OrganizerStore.h"
#include "Shelf/ShelfViews.h"
#include "Shelf/TierGrid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <cstdlib>

class ShelfPanelTest : public ShelfTest {
protected:
    void SetUp() override
    {
        ShelfTest::SetUp();
        FloatingShelf::resetSharedForTesting();
        FloatingShelfOpener::install(std::make_shared<ScriptedFloatingShelfOpener>(
            [this](const MenuBarItemID& id) { opened << id; }));
    }
    void TearDown() override
    {
        FloatingShelf::resetSharedForTesting();
        ShelfTest::TearDown();
    }
    // `count` apps, each with one item, all shelved.
    void shelve(int count)
    {
        for (int i = 0; i < count; ++i)
            addApp(100 + i, {QStringLiteral("App %1").arg(i)});
        model().rescan();
        for (int i = 0; i < count; ++i)
            model().setTier(Tier::hidden, itemID(QStringLiteral("app.%1").arg(100 + i)));
    }
    bool key(int code)
    {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        return shelf().handleKey(event);
    }
    FloatingShelf& shelf() { return FloatingShelf::shared(); }
    QList<MenuBarItemID> opened;
};

TEST_F(ShelfPanelTest, KeysMoveTheFocusAcrossRowsAndOpenTheFocusedTile)
{
    FloatingShelfRoom::install(std::make_shared<FixedFloatingShelfRoom>(136)); // rows of three
    shelve(5);
    shelf().show(std::nullopt);
    ASSERT_EQ(shelf().state().rows(), (QList<QList<int>>{{0, 1, 2}, {3, 4}}));
    struct Step {
        int key;
        std::optional<int> focus;
    };
    const Step steps[] = {
        {Qt::Key_Return, std::nullopt}, // nothing focused: used, nothing opens
        {Qt::Key_Left, 2},              // the last tile of the first row
        {Qt::Key_Down, 4},              // nearest the centre 48 in the next row: 24
        {Qt::Key_Down, 4},              // no row below: stays
        {Qt::Key_Up, 1},                // 0 and 48 are as near to 24: the left one
        {Qt::Key_Up, 1},
        {Qt::Key_End, 4},
        {Qt::Key_Right, 4},
        {Qt::Key_Home, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        EXPECT_TRUE(key(step.key));
        EXPECT_EQ(shelf().state().focus(), step.focus);
    }
    EXPECT_FALSE(key(Qt::Key_A));
    EXPECT_TRUE(opened.isEmpty());
    shelf().state().setFocus(std::nullopt);
    EXPECT_TRUE(key(Qt::Key_Down));
    EXPECT_EQ(shelf().state().focus(), 1);
    EXPECT_TRUE(key(Qt::Key_Space));
    EXPECT_EQ(opened, QList<MenuBarItemID>{itemID("app.101")});
    EXPECT_FALSE(shelf().isVisible());
    EXPECT_FALSE(shelf().state().focus().has_value());
}

TEST_F(ShelfPanelTest, HangsSixPointsBelowTheBarWithItsWholeWindowOnScreen)
{
    shelve(1);
    // The visible frame of the simulated screen ends at y 876 (y-up) and x 1440.
    shelf().show(Platform::ScreenRect{1420, 876, 20, 24});
    const auto content = shelf().compositionFrame();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->maxX(), 1440 - FloatingShelf::margin);
    EXPECT_EQ(content->maxY(), 876 - 6);
    EXPECT_EQ(content->width, 40);
    EXPECT_EQ(content->height, 78);
    // The window, shadow margins included, starts where the bar ends and stays on screen.
    const auto window = shelf().panel()->frame();
    EXPECT_EQ(window.maxY(), 876);
    EXPECT_EQ(window.maxX(), 1440);
    EXPECT_EQ(window.height, 78 + FloatingShelf::topMargin + FloatingShelf::margin);

    // No anchor: the spot at the right end of the bar.
    shelf().dismiss();
    shelf().show(std::nullopt);
    EXPECT_EQ(shelf().anchor(), (Platform::ScreenRect{1410, 876, 22, 22}));
    EXPECT_EQ(shelf().compositionFrame()->maxX(), 1440 - FloatingShelf::margin);
}

TEST_F(ShelfPanelTest, APressInAWindowOfOursKeepsThePanelAndTilesNameTheirItems)
{
    shelve(2);
    shelf().show(std::nullopt);
    ASSERT_TRUE(shelf().isVisible());
    QCoreApplication::processEvents();
    const auto tiles = shelf().panel()->findChildren<ShelfTile*>();
    ASSERT_EQ(tiles.size(), 2);
    for (const ShelfTile* tile : tiles) {
        SCOPED_TRACE(tile->entry().name.toStdString());
        EXPECT_EQ(tile->toolTip(), tile->entry().name);
        EXPECT_EQ(tile->accessibleName(), tile->entry().name);
    }

    // Another window of ours, as a tile's own menu is, far from the panel.
    QWidget menu(nullptr, Qt::Popup);
    menu.setGeometry(100, 500, 120, 60);
    menu.show();
    const QRectF primary = sim.screens->primaryQtGeometry();
    sim.screens->pointer = Platform::ScreenSpace::fromQt(QPointF(150, 520), primary);
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    EXPECT_TRUE(shelf().isVisible());
    menu.hide();
    // The same place with nothing of ours there is outside.
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    EXPECT_FALSE(shelf().isVisible());
}

// The press monitor hears a press on a connection of its own: before a tile's menu takes it,
// or after the menu took it, ran its item and closed. Either way the panel stays, and the next
// press where nothing of ours is left closes it.
TEST_F(ShelfPanelTest, APressOnATilesMenuKeepsThePanelWhicheverHearsItFirst)
{
    shelve(1);
    const QRectF primary = sim.screens->primaryQtGeometry();
    for (const bool monitorFirst : {true, false}) {
        SCOPED_TRACE(monitorFirst ? "the monitor first" : "the menu first");
        shelf().show(std::nullopt);
        ASSERT_TRUE(shelf().isVisible());
        QMenu menu;
        menu.addAction(QStringLiteral("Always Hide"));
        shelf().watchMenu(&menu);
        menu.popup(QPoint(100, 500));
        const QPoint inside = menu.geometry().center();
        sim.screens->pointer = Platform::ScreenSpace::fromQt(QPointF(inside), primary);
        const auto menuTakesThePress = [&] {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(menu.mapFromGlobal(inside)),
                              QPointF(inside), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&menu, &press);
            menu.hide();
        };
        if (monitorFirst) {
            sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
            menuTakesThePress();
        } else {
            menuTakesThePress();
            sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
        }
        EXPECT_TRUE(shelf().isVisible());
        sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
        EXPECT_FALSE(shelf().isVisible());
    }
}

TEST_F(ShelfPanelTest, TheMenusOpeningPressHeardLateStillLeavesItsItemsPressToTheMenu)
{
    shelve(1);
    const QRectF primary = sim.screens->primaryQtGeometry();
    shelf().show(std::nullopt);
    ASSERT_TRUE(shelf().isVisible());
    QMenu menu;
    menu.addAction(QStringLiteral("Always Hide"));
    shelf().watchMenu(&menu);
    // As a tile's menu does, the menu opens at the pointer over the tile, near the panel's
    // corner, so its item lies beyond the panel.
    const QPoint opening(200, 300);
    FloatingPanel* panel = shelf().panel();
    panel->move(opening - QPoint(panel->width() - 4, panel->height() - 4));
    menu.popup(opening);
    ASSERT_TRUE(menu.geometry().contains(opening));
    const QPoint item = menu.geometry().center();
    ASSERT_FALSE(panel->geometry().contains(item));
    // The right press that opened the menu reaches the monitor only now, the pointer still
    // over the tile: it is a press on the panel, not one the menu is still to take.
    sim.screens->pointer = Platform::ScreenSpace::fromQt(QPointF(opening), primary);
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::right);
    ASSERT_TRUE(shelf().isVisible());
    // The item takes its press and the menu closes before the monitor hears that press.
    sim.screens->pointer = Platform::ScreenSpace::fromQt(QPointF(item), primary);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(menu.mapFromGlobal(item)), QPointF(item),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&menu, &press);
    menu.hide();
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    EXPECT_TRUE(shelf().isVisible());
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    EXPECT_FALSE(shelf().isVisible());

    // An item over the panel takes its press; the panel then shrinks (its last tile left) so
    // the point lies beyond it before the monitor hears the press.
    shelf().show(std::nullopt);
    QMenu second;
    second.addAction(QStringLiteral("Always Hide"));
    shelf().watchMenu(&second);
    panel->move(opening - QPoint(4, 4));
    second.popup(opening);
    const QPoint over = second.geometry().center();
    sim.screens->pointer = Platform::ScreenSpace::fromQt(QPointF(over), primary);
    QMouseEvent onItem(QEvent::MouseButtonPress, QPointF(second.mapFromGlobal(over)), QPointF(over),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&second, &onItem);
    second.hide();
    panel->move(over + QPoint(200, 200));
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    EXPECT_TRUE(shelf().isVisible());
}

TEST_F(ShelfPanelTest, ShowingTwiceKeepsOneSetOfMonitorsAndClosingLeavesNothingRunning)
{
    shelve(2);
    shelf().show(std::nullopt);
    shelf().show(std::nullopt);
    EXPECT_EQ(sim.statusBar->globalMouseDownMonitorCount(), 1);
    EXPECT_FALSE(shelf().isIdle());
    // A press elsewhere closes it.
    sim.screens->pointer = {10, 10};
    sim.statusBar->simulateGlobalMouseDown(Platform::MouseButton::left);
    EXPECT_FALSE(shelf().isVisible());
    EXPECT_TRUE(shelf().isIdle());
    EXPECT_EQ(sim.statusBar->globalMouseDownMonitorCount(), 0);
}

// A reopen must stay cheaper than the first show: the same shelved items keep their tiles,
// and the keyboard focus moves between them without building them anew.
TEST_F(ShelfPanelTest, AReopenKeepsItsTilesAndTheFocusMovesWithoutARebuild)
{
    shelve(3);
    shelf().show(std::nullopt);
    auto* root = qobject_cast<ShelfRoot*>(shelf().panel()->contentView());
    ASSERT_TRUE(root);
    QCoreApplication::processEvents();
    // A raised tile changes the order of the children, not the tiles.
    const auto tiles = [root] {
        const QList<ShelfTile*> list = root->tiles();
        return QSet<ShelfTile*>(list.begin(), list.end());
    };
    const auto before = root->tiles();
    ASSERT_EQ(before.size(), 3);
    const QPointer<ShelfTile> first = before.first();

    shelf().dismiss();
    shelf().show(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(tiles(), QSet<ShelfTile*>(before.begin(), before.end()));

    EXPECT_TRUE(key(Qt::Key_Right));
    QCoreApplication::processEvents();
    EXPECT_EQ(tiles(), QSet<ShelfTile*>(before.begin(), before.end()));
    ShelfTile* focused = nullptr;
    for (ShelfTile* tile : before)
        if (tile->isFocused())
            focused = tile;
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->entry().index, 0);
    EXPECT_TRUE(key(Qt::Key_Right));
    QCoreApplication::processEvents();
    EXPECT_FALSE(focused->isFocused());
    for (ShelfTile* tile : before)
        EXPECT_EQ(tile->isFocused(), tile->entry().index == 1);

    // Another shelved item is news: the tiles are built again.
    addApp(120, {QStringLiteral("App 20")});
    model().rescan();
    model().setTier(Tier::hidden, itemID(QStringLiteral("app.120")));
    shelf().dismiss();
    shelf().show(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(root->tiles().size(), 4);
    EXPECT_FALSE(tiles().contains(first.data()));
}

TEST_F(ShelfPanelTest, FiveRowsScrollInTheHeightOfFour)
{
    FloatingShelfRoom::install(std::make_shared<FixedFloatingShelfRoom>(40));
    shelve(5);
    shelf().show(std::nullopt);
    EXPECT_EQ(shelf().state().rows().size(), 5);
    EXPECT_EQ(shelf().panelSize().height(), 222 + FloatingShelf::topMargin + FloatingShelf::margin);
    auto* root = qobject_cast<ShelfRoot*>(shelf().panel()->contentView());
    ASSERT_TRUE(root);
    root->rebuild();
    ASSERT_TRUE(root->scrollArea());
    EXPECT_EQ(root->scrollArea()->height(), 184);
    EXPECT_EQ(root->tiles().size(), 5);

    FloatingShelfRoom::install(std::make_shared<FixedFloatingShelfRoom>(88));
    shelf().refresh();
    root->rebuild();
    EXPECT_EQ(root->scrollArea(), nullptr);
}

TEST_F(ShelfPanelTest, AssigningATierKeepsThePanelOpenAndTheLastTileLeavesTheNote)
{
    shelve(1);
    shelf().show(std::nullopt);
    auto* root = qobject_cast<ShelfRoot*>(shelf().panel()->contentView());
    root->rebuild();
    ASSERT_EQ(root->tiles().size(), 1);
    EXPECT_EQ(root->tiles().first()->menuTitles(),
              (QStringList{"Open App 0", "", "Always Show in the Bar", "Always Hide", "",
                           "Shelf Settings…"}));
    shelf().assign(itemID("app.100"), Tier::visible);
    root->rebuild();
    EXPECT_TRUE(shelf().isVisible());
    EXPECT_TRUE(root->tiles().isEmpty());
    ASSERT_TRUE(root->emptyNote());
    EXPECT_EQ(shelf().panelSize(),
              QSize(214 + 56, int(34 + FloatingShelf::topMargin + FloatingShelf::margin)));
}

// What the Shelf hid stays out of the bar across a restart; the next run finds it all the same,
// so the settings page lists it where the panel shows its tile (labels as they were saved).
TEST_F(ShelfPanelTest, AfterARestartThePageAndThePanelListTheShelvedItems)
{
    addApp(100, {"Clips"});
    addApp(200, {"Net", "Vol"});
    model().rescan();
    const QList<MenuBarItemID> shelved{itemID("app.100"), itemID("app.200", "/item/Net"),
                                       itemID("app.200", "/item/Vol")};
    for (const auto& id : shelved)
        model().setTier(Tier::hidden, id);
    ASSERT_EQ(store->isAllowed("app.100"), false);
    ASSERT_EQ(store->isAllowed("app.200"), false);
    const TierAssignments saved = model().assignments();

    OrganizerModel::resetSharedForTesting();
    model().rescan();
    for (const auto& record : world->items())
        EXPECT_FALSE(record.inBar) << "still hidden: " << record.title.toStdString();
    EXPECT_EQ(model().assignments(), saved) << "nothing new tracked, nothing renamed";
    for (const auto& id : shelved) {
        SCOPED_TRACE(id.printed().toStdString());
        const auto info = model().discoveredInfo(id);
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->frame.isEmpty()) << "no place while out of the bar";
    }

    ItemsSettings page(model());
    EXPECT_FALSE(page.showsNothingFound());
    ASSERT_EQ(page.grids().size(), 3);
    EXPECT_EQ(page.grids()[1]->tier(), Tier::hidden);
    EXPECT_EQ(page.grids()[1]->tiles().size(), 3);
    shelf().show(std::nullopt);
    auto* root = qobject_cast<ShelfRoot*>(shelf().panel()->contentView());
    ASSERT_TRUE(root);
    root->rebuild();
    EXPECT_EQ(root->tiles().size(), 3);
    EXPECT_EQ(store->isAllowed("app.100"), false) << "finding them does not show them";

    // From the page, "Shown" brings an app back into the bar.
    page.handleDrop(itemID("app.100"), Tier::visible, std::nullopt);
    EXPECT_EQ(store->isAllowed("app.100"), true);
}

TEST_F(ShelfPanelTest, TheSettingsPageShowsTheFirstNoticeThatApplies)
{
    struct Case {
        const char* name;
        bool enabled;
        QString accessibility;
        QString fullDiskAccess;
        QString screenRecording;
        bool generation27;
        ItemsSettings::Notice notice;
    };
    using N = ItemsSettings::Notice;
    const Case cases[] = {
        {"off hides every banner", false, "no", "no", "no", true, N::shelfOff},
        {"accessibility first", true, "no", "no", "granted", true, N::accessibility},
        {"allow-list access where it applies", true, "granted", "no", "no", true,
         N::fullDiskAccess},
        {"no screen recording banner with the allow list", true, "granted", "granted", "no", true,
         N::none},
        {"screen recording before", true, "granted", "no", "no", false, N::screenRecording},
    };
    setEnv(QStringLiteral("APP_STORE"), dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::SystemGeneration::install(
            std::make_shared<Platform::FixedSystemGeneration>(c.generation27));
        setEnv(QStringLiteral("APP_SNAPSHOT_PERMISSION"), c.accessibility);
        setEnv(QStringLiteral("APP_SNAPSHOT_FDA_PERMISSION"), c.fullDiskAccess);
        setEnv(QStringLiteral("APP_SNAPSHOT_SCREEN_PERMISSION"), c.screenRecording);
        sim.defaults->standardSuite.values.insert(OrganizerModel::enabledKey, c.enabled);
        OrganizerModel::resetSharedForTesting();
        ItemsSettings page(model());
        EXPECT_EQ(page.notice(), c.notice);
        EXPECT_EQ(page.enableSwitch()->isChecked(), c.enabled);
        EXPECT_TRUE(page.showsNothingFound());
        EXPECT_TRUE(page.grids().isEmpty());
    }
}

// An arrangement that did not read starts afresh: the page says so, and a sound one says nothing.
TEST_F(ShelfPanelTest, TheSettingsPageSaysWhenTheSavedArrangementDidNotRead)
{
    setEnv(QStringLiteral("APP_STORE"), dir.path());
    const auto pageSays = [this] {
        OrganizerModel::resetSharedForTesting();
        ItemsSettings page(model());
        for (const QLabel* label : page.findChildren<QLabel*>()) {
            if (label->text().startsWith(QStringLiteral("The saved arrangement of tray icons")))
                return true;
        }
        return false;
    };
    EXPECT_FALSE(pageSays()) << "no file is no damage";
    OrganizerStore::save(TierAssignments{});
    EXPECT_FALSE(pageSays());
    {
        QFile damaged(OrganizerStore::url());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("{\"items\": 7");
    }
    EXPECT_TRUE(pageSays());
    EXPECT_TRUE(model().lostArrangement());
}

namespace {

// The colour a symbol is drawn in: its most opaque pixel's.
QColor symbolColour(const QLabel& symbol)
{
    const QImage image = symbol.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QColor strongest(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > strongest.alpha())
                strongest = QColor::fromRgba(image.pixel(x, y));
    strongest.setAlpha(255);
    return strongest;
}

} // namespace

// The page is built before it joins the settings window, and the window changes palette with
// the desktop's appearance: the notices' symbols are drawn in the palette they are shown in.
TEST_F(ShelfPanelTest, TheSettingsPagesSymbolsFollowTheWindowsPalette)
{
    setEnv(QStringLiteral("APP_STORE"), dir.path());
    setEnv(QStringLiteral("APP_SNAPSHOT_PERMISSION"), QStringLiteral("no"));
    OrganizerModel::resetSharedForTesting();
    QWidget window;
    auto* page = new ItemsSettings(model());
    page->setParent(&window);
    ASSERT_EQ(page->notice(), ItemsSettings::Notice::accessibility);
    const auto symbols = [page] {
        QList<const QLabel*> found;
        for (const QLabel* label : page->findChildren<QLabel*>())
            if (!label->pixmap().isNull())
                found << label;
        return found;
    };
    ASSERT_EQ(symbols().size(), 2) << "the banner's warning and the empty tiers' picture";
    const QColor light(0x10, 0x10, 0x10), dark(0xEE, 0xEE, 0xF0);
    for (const QColor& ink : {dark, light}) {
        SCOPED_TRACE(ink.name().toStdString());
        QPalette palette = window.palette();
        for (const auto role : {QPalette::WindowText, QPalette::PlaceholderText})
            palette.setColor(role, ink);
        window.setPalette(palette);
        for (const QLabel* symbol : symbols()) {
            const QColor drawn = symbolColour(*symbol);
            EXPECT_LE(std::abs(drawn.lightness() - ink.lightness()), 24)
                << drawn.name().toStdString();
        }
    }
}

namespace {

// What a tool tip shows of its text: markup read as markup, anything else as it stands.
QString shownToolTip(const QString& tip)
{
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

} // namespace

// Other programs name their items: a name with "&" or "<" reads in the tool tip and to screen
// readers as that program wrote it, on the Shelf panel's tiles and the Shelf page's.
TEST_F(ShelfPanelTest, TilesShowTheirItemsNamesAsWritten)
{
    const QStringList names{"Mail", "Tom & Jerry", "<b>Bold</b>", "a < b", "R&amp;D"};
    for (int i = 0; i < names.size(); ++i)
        addApp(300 + i, {names[i]});
    model().rescan();
    for (int i = 0; i < names.size(); ++i)
        model().setTier(Tier::hidden, itemID(QStringLiteral("app.%1").arg(300 + i)));

    shelf().show(std::nullopt);
    QCoreApplication::processEvents();
    const auto tiles = shelf().panel()->findChildren<ShelfTile*>();
    QStringList shown;
    for (const ShelfTile* tile : tiles) {
        SCOPED_TRACE(tile->entry().name.toStdString());
        EXPECT_EQ(shownToolTip(tile->toolTip()), tile->entry().name);
        EXPECT_EQ(tile->accessibleName(), tile->entry().name);
        shown << tile->entry().name;
    }
    shown.sort();
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(shown, sorted);

    ItemsSettings page(model());
    const auto iconTiles = page.findChildren<IconTile*>();
    EXPECT_GE(iconTiles.size(), names.size());
    for (const IconTile* tile : iconTiles) {
        SCOPED_TRACE(tile->accessibleName().toStdString());
        EXPECT_EQ(shownToolTip(tile->toolTip()), tile->accessibleName());
    }
}

TEST_F(ShelfPanelTest, DropsMoveItemsBetweenTiersAndWithinOne)
{
    for (int i = 0; i < 4; ++i)
        addApp(200 + i, {QStringLiteral("App %1").arg(i)});
    model().rescan();
    const auto a = itemID("app.200"), b = itemID("app.201"), c = itemID("app.202"),
               d = itemID("app.203");
    model().setTier(Tier::hidden, b);
    model().setTier(Tier::hidden, c);
    ItemsSettings page(model());
    ASSERT_EQ(page.grids().size(), 3);

    const auto ids = [&](Tier tier) {
        QList<MenuBarItemID> list;
        for (const auto& item : model().items(tier))
            if (!item.itemID.bundleID.startsWith("com.tolvane"))
                list << item.itemID;
        return list;
    };
    page.handleDrop(a, Tier::hidden, 1);
    EXPECT_EQ(ids(Tier::hidden), (QList<MenuBarItemID>{b, a, c}));
    page.handleDrop(c, Tier::hidden, std::nullopt);
    EXPECT_EQ(ids(Tier::hidden), (QList<MenuBarItemID>{b, a, c}));
    page.handleDrop(d, Tier::alwaysHidden, std::nullopt);
    EXPECT_EQ(ids(Tier::alwaysHidden), QList<MenuBarItemID>{d});
    page.handleDrop(c, Tier::hidden, 0);
    EXPECT_EQ(ids(Tier::hidden), (QList<MenuBarItemID>{c, b, a}));

    page.rebuild();
    const auto& hiddenGrid = *page.grids()[1];
    ASSERT_EQ(hiddenGrid.tiles().size(), 3);
    // Hidden, d keeps the place it was last seen at, which Locate rings.
    const auto entries = page.grids()[2]->tiles().first()->menuEntries();
    EXPECT_EQ(
        entries,
        (QList<std::pair<QString, bool>>{
            {"Shown", true}, {"Shelved", true}, {"Hidden", false}, {"", false}, {"Locate", true}}));
    // An item never seen in a bar has no place to ring.
    QList<DiscoveredItem> found = model().discovered();
    for (auto& item : found)
        if (item.itemID == d)
            item.frame = QRectF();
    model().setDiscoveredForTesting(found);
    page.rebuild();
    EXPECT_EQ(page.grids()[2]->tiles().first()->menuEntries().last(),
              (std::pair<QString, bool>{"Locate", false}));
}
