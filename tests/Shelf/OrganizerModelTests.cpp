#include "ShelfFixture.h"

#include "Shelf/OrganizerStore.h"
#include "Shelf/OwnModuleItems.h"
#include "Support/WaitFor.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class OrganizerScenario : public ShelfTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ShelfTest::SetUp();
        Platform::SystemGeneration::install(
            std::make_shared<Platform::FixedSystemGeneration>(GetParam()));
    }
};

TEST_P(OrganizerScenario, FirstPassTracksOwnModulesFirstThenTheScannedItems)
{
    addApp(101, {"Mail"});
    addApp(102, {"Net", "Vol"});
    model().rescan();

    const auto visible = model().assignments().itemsIn(Tier::visible);
    ASSERT_EQ(visible.size(), 13);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(visible[i].itemID, OwnModuleItems::allItemIDs()[i]);
        EXPECT_EQ(visible[i].sortIndex, i);
    }
    EXPECT_EQ(visible[10].itemID, itemID("app.101"));
    EXPECT_EQ(visible[11].itemID, itemID("app.102", "/item/Net"));
    EXPECT_EQ(visible[12].itemID, itemID("app.102", "/item/Vol"));
    EXPECT_EQ(visible[12].sortIndex, 12);
    EXPECT_EQ(OrganizerStore::load(), model().assignments());
    EXPECT_EQ(model().discovered().size(), 3);
}

TEST_P(OrganizerScenario, ARescanThatFindsNothingNewWritesAndAnnouncesNothing)
{
    addApp(101, {"Mail"});
    model().rescan();
    const int allowWrites = store->writes;
    const QString path = OrganizerStore::url();
    QFile::remove(path);
    int changes = 0;
    QObject::connect(&model(), &OrganizerModel::changed, [&] { ++changes; });
    int callbacks = 0;
    model().onOwnModuleTiersChanged = [&] { ++callbacks; };

    model().rescan();
    model().rescan();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(store->writes, allowWrites);
    EXPECT_EQ(callbacks, 2);
}

TEST_P(OrganizerScenario, AnAppWithOneItemWhoseLabelChangedKeepsItsPlace)
{
    // The app shows one item; earlier runs tracked it as A (hidden, index 3) and B.
    const QString bundle = QStringLiteral("app.7");
    TierAssignments stored{{{itemID(bundle, "A"), Tier::hidden, 3},
                            {itemID(bundle, "B"), Tier::visible, 0},
                            {itemID("other", "x"), Tier::hidden, 1}}};
    OrganizerStore::save(stored);
    OrganizerModel::resetSharedForTesting();
    addApp(7, {"Only"});
    model().rescan();

    const auto& items = model().assignments().items;
    const auto found = std::find_if(items.begin(), items.end(), [&](const TrackedItem& t) {
        return t.itemID.bundleID == bundle;
    });
    ASSERT_NE(found, items.end());
    EXPECT_EQ(*found, (TrackedItem{itemID(bundle, "#0"), Tier::hidden, 3}));
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [&](const TrackedItem& t) { return t.itemID.bundleID == bundle; }),
              1);
}

TEST_P(OrganizerScenario, StaleLabelsGoWhenTheCurrentOneIsTrackedAlready)
{
    const QString bundle = QStringLiteral("app.7");
    OrganizerStore::save(TierAssignments{{{itemID(bundle, "A"), Tier::hidden, 3},
                                          {itemID(bundle, "B"), Tier::visible, 0},
                                          {itemID(bundle, "#0"), Tier::alwaysHidden, 5}}});
    OrganizerModel::resetSharedForTesting();
    addApp(7, {"Only"});
    model().rescan();
    QList<TrackedItem> mine;
    for (const auto& t : model().assignments().items) {
        if (t.itemID.bundleID == bundle)
            mine << t;
    }
    EXPECT_EQ(mine, (QList<TrackedItem>{{itemID(bundle, "#0"), Tier::alwaysHidden, 5}}));
}

TEST_P(OrganizerScenario, AnAppWithTwoItemsIsNeverPrunedAndQuitAppsLeaveDiscovered)
{
    const QString bundle = QStringLiteral("app.8");
    OrganizerStore::save(TierAssignments{{{itemID(bundle, "old"), Tier::hidden, 0}}});
    OrganizerModel::resetSharedForTesting();
    addApp(8, {"b", "a"});
    addApp(9, {"z"}, QStringLiteral("app.8x"));
    model().rescan();
    EXPECT_TRUE(model().assignments().contains(itemID(bundle, "old")));

    QStringList order;
    for (const auto& item : model().discovered())
        order << item.itemID.itemLabel;
    // Sorted by printed id: the prefix bundle first, labels in order within it.
    EXPECT_EQ(order, (QStringList{"/item/a", "/item/b", "#0"}));

    world->quit(8);
    model().rescan();
    ASSERT_EQ(model().discovered().size(), 1);
    EXPECT_EQ(model().discovered().first().itemID.bundleID, "app.8x");
    EXPECT_TRUE(model().assignments().contains(itemID(bundle, "/item/a")));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, OrganizerScenario, ::testing::Bool());

TEST_F(ShelfTest, HidingAnAppTakesItOutOfTheBarAndKeepsItsLastSighting)
{
    addApp(101, {"Mail"});
    addApp(102, {"Chat"});
    model().rescan();
    const auto mail = itemID("app.101");
    const QRectF frameBefore = model().discoveredInfo(mail)->frame;

    model().setTier(Tier::hidden, mail);
    EXPECT_EQ(store->isAllowed("app.101"), false);
    EXPECT_EQ(store->isAllowed("app.102"), true);
    model().rescan();
    // Out of the bar, still discovered with its last frame while the app runs.
    ASSERT_TRUE(model().discoveredInfo(mail));
    EXPECT_EQ(model().discoveredInfo(mail)->frame, frameBefore);
    for (const auto& record : world->items())
        EXPECT_EQ(record.inBar, record.id != "app.101");

    model().setTier(Tier::visible, mail);
    EXPECT_EQ(store->isAllowed("app.101"), true);
}

TEST_F(ShelfTest, AVisibleItemKeepsItsAppAllowedAndOwnModulesNeverReachTheList)
{
    addApp(5, {"One", "Two"});
    model().rescan();
    model().setTier(Tier::hidden, itemID("app.5", "/item/Two"));
    EXPECT_EQ(store->isAllowed("app.5"), true);
    EXPECT_FALSE(model().isHiddenThroughAllowList("app.5"));
    model().setTier(Tier::hidden, itemID("app.5", "/item/One"));
    EXPECT_EQ(store->isAllowed("app.5"), false);
    EXPECT_TRUE(model().isHiddenThroughAllowList("app.5"));
    EXPECT_FALSE(model().isHiddenThroughAllowList("app.none"));

    const int writes = store->writes;
    model().setTier(Tier::hidden, OwnModuleItems::itemID(OwnModule::timer));
    EXPECT_EQ(store->writes, writes);
    for (const auto& id : OwnModuleItems::allItemIDs())
        EXPECT_FALSE(store->isAllowed(id.bundleID).has_value());
}

TEST_F(ShelfTest, TheBarTakesTheShownTiersOrderAfterAMove)
{
    addApp(1, {"A"});
    addApp(2, {"B"});
    addApp(3, {"C"});
    model().rescan();
    model().move(itemID("app.3"), 0);
    QStringList ids;
    auto records = world->items();
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.frame.x() < b.frame.x(); });
    for (const auto& r : records)
        ids << r.id;
    EXPECT_EQ(ids, (QStringList{"app.3", "app.1", "app.2"}));
}

TEST_F(ShelfTest, TolvanesOwnIconsAreManagedOnlyOutsideTheShippingAndPrototypeRuns)
{
    const auto timer = OwnModuleItems::itemID(OwnModule::timer);
    model().reconcileOwnModulesForTesting();
    model().setTier(Tier::hidden, timer);
    EXPECT_EQ(model().tier(OwnModule::timer), Tier::hidden);

    setIdentity(QStringLiteral("com.varnoli.tolvane"));
    EXPECT_FALSE(OrganizerModel::isManageable(timer));
    EXPECT_FALSE(OrganizerModel::isManageable(itemID("COM.VARNOLI.TOLVANE.Dev", "x")));
    EXPECT_TRUE(OrganizerModel::isManageable(itemID("com.apple.x", "y")));
    // Loaded by the shipping app, the hidden own item comes back visible, saved once.
    OrganizerModel::resetSharedForTesting();
    EXPECT_EQ(model().tier(OwnModule::timer), Tier::visible);
    EXPECT_EQ(OrganizerStore::load(), model().assignments());
    model().setTier(Tier::hidden, timer);
    EXPECT_EQ(model().tier(OwnModule::timer), Tier::visible);
    EXPECT_FALSE(model().displayInfo(itemID("com.apple.x", "y")).has_value());
    const auto clock = model().displayInfo(OwnModuleItems::itemID(OwnModule::worldClock));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->appName, "World Clock");
    EXPECT_EQ(clock->symbol, "globe");
    EXPECT_EQ(clock->frame, QRectF());
}

TEST_F(ShelfTest, TheSwitchStartsEnabledAndWritesOnlyRealChanges)
{
    struct Case {
        std::optional<QJsonValue> stored;
        bool enabled;
    };
    const Case cases[] = {{std::nullopt, true},
                          {QJsonValue("no"), true},
                          {QJsonValue(false), false},
                          {QJsonValue(true), true}};
    for (const auto& c : cases) {
        if (c.stored)
            sim.defaults->standardSuite.values.insert(OrganizerModel::enabledKey, *c.stored);
        else
            sim.defaults->standardSuite.values.remove(OrganizerModel::enabledKey);
        OrganizerModel::resetSharedForTesting();
        EXPECT_EQ(model().isEnabled(), c.enabled);
    }
    const int writes = sim.defaults->standardSuite.writes;
    model().setEnabled(true);
    EXPECT_EQ(sim.defaults->standardSuite.writes, writes);
    EXPECT_FALSE(model().isScanning());
    model().setEnabled(false);
    model().setEnabled(true);
    EXPECT_TRUE(model().isScanning());
    model().setEnabled(false);
    EXPECT_FALSE(model().isScanning());

    // With the isolation override the switch is stored but starts nothing.
    setEnv(QStringLiteral("APP_STORE"), dir.path());
    model().setEnabled(true);
    EXPECT_FALSE(model().isScanning());
    EXPECT_EQ(sim.defaults->standardSuite.values.value(OrganizerModel::enabledKey),
              QJsonValue(true));
}

TEST_F(ShelfTest, AnUnreadableArrangementIsMovedAsideBeforeTheFirstSave)
{
    const QString path = OrganizerStore::url();
    writeFile(
        path,
        R"({"items":[{"itemID":{"bundleID":"a","itemLabel":"b"},"tier":"Shelved","sortIndex":0}]})");
    writeFile(path + ".unreadable", "taken");
    OrganizerModel::resetSharedForTesting();
    EXPECT_TRUE(model().assignments().items.isEmpty());
    model().rescan();
    EXPECT_EQ(readFile(path + ".unreadable"), "taken");
    EXPECT_TRUE(readFile(path + ".unreadable.2").contains("Shelved"));
    EXPECT_EQ(OrganizerStore::load().items.size(), 10);

    // A folder standing at the name cannot be replaced: nothing is written.
    QFile::remove(path);
    QDir().mkpath(path);
    model().setTier(Tier::hidden, OwnModuleItems::itemID(OwnModule::timer));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(ShelfTest, WithoutAccessibilityARescanEmptiesDiscoveredButStillTracksOwnModules)
{
    addApp(1, {"A"});
    model().rescan();
    ASSERT_EQ(model().discovered().size(), 1);
    setEnv(QStringLiteral("APP_STORE"), dir.path());
    setEnv(QStringLiteral("APP_SNAPSHOT_PERMISSION"), QStringLiteral("GRANTED"));
    model().rescan();
    EXPECT_TRUE(model().discovered().isEmpty());
    EXPECT_EQ(model().permission(), PermissionState::notGranted);
    EXPECT_EQ(logLines("move").last(),
              "rescan skipped: Accessibility not granted, screenRecording=granted");
}

TEST_F(ShelfTest, PermissionChecksOtherThanAccessibilityHappenAtMostEveryTenSeconds)
{
    setEnv(QStringLiteral("APP_STORE"), dir.path());
    setEnv(QStringLiteral("APP_SNAPSHOT_SCREEN_PERMISSION"), QStringLiteral("granted"));
    model().rescan();
    EXPECT_EQ(model().screenRecordingPermission(), PermissionState::granted);
    setEnv(QStringLiteral("APP_SNAPSHOT_SCREEN_PERMISSION"), QStringLiteral("no"));
    setEnv(QStringLiteral("APP_SNAPSHOT_FDA_PERMISSION"), QStringLiteral("no"));
    advance(9000);
    model().rescan();
    EXPECT_EQ(model().screenRecordingPermission(), PermissionState::granted);
    EXPECT_EQ(model().fullDiskAccessPermission(), PermissionState::granted);
    advance(1500);
    model().rescan();
    EXPECT_EQ(model().screenRecordingPermission(), PermissionState::notGranted);
    EXPECT_EQ(model().fullDiskAccessPermission(), PermissionState::notGranted);

    // Where the allow list does not apply its access is never read and counts as granted.
    Platform::SystemGeneration::install(std::make_shared<Platform::FixedSystemGeneration>(false));
    OrganizerModel::resetSharedForTesting();
    model().rescan();
    EXPECT_EQ(model().fullDiskAccessPermission(), PermissionState::granted);
}

TEST_F(ShelfTest, AllowListAccessNeedsTolvaneToHostTheItems)
{
    EXPECT_EQ(FullDiskAccessPermission::currentState(), PermissionState::granted);
    store->readFails = true;
    EXPECT_EQ(FullDiskAccessPermission::currentState(), PermissionState::notGranted);
    store->readFails = false;
    world->hosting = false;
    EXPECT_EQ(FullDiskAccessPermission::currentState(), PermissionState::notGranted);
}

// A quiet tray must cost nothing: passes follow the tray's and the allow list's notices, and
// the 2 s rhythm runs only where moves (no allow list) or a missing permission need it.
TEST_F(ShelfTest, ScanningFollowsNoticesAndRestsWhileNothingChanges)
{
    // A pass that saves reorders the bar, whose notice brings one more pass that finds
    // nothing new; after it nothing is due.
    const auto settles = [&] { return waitFor([&] { return !model().isRescanDue(); }); };
    addApp(101, {"Mail"});
    model().setEnabled(false);
    model().setEnabled(true);
    ASSERT_TRUE(model().isScanning());
    EXPECT_EQ(model().discovered().size(), 1);
    EXPECT_TRUE(settles());

    addApp(102, {"Net"});
    EXPECT_TRUE(model().isRescanDue());
    EXPECT_TRUE(waitFor([&] { return model().discovered().size() == 2; }));
    EXPECT_TRUE(settles());

    // A burst of notices is one more pass, not one each (every pass ends in the callback).
    int passes = 0;
    model().onOwnModuleTiersChanged = [&] { ++passes; };
    for (int i = 0; i < 5; ++i)
        world->changed();
    world->quit(101);
    EXPECT_TRUE(model().isRescanDue());
    EXPECT_TRUE(waitFor([&] { return model().discovered().size() == 1; }));
    EXPECT_TRUE(settles());
    EXPECT_EQ(passes, 1);
    model().onOwnModuleTiersChanged = nullptr;

    store->addEntry(QStringLiteral("app.102"), true);
    EXPECT_TRUE(model().isRescanDue());
    EXPECT_TRUE(settles());

    Platform::SystemGeneration::install(std::make_shared<Platform::FixedSystemGeneration>(false));
    model().rescan();
    EXPECT_TRUE(model().isRescanDue());

    model().setEnabled(false);
    EXPECT_FALSE(model().isRescanDue());
    world->changed();
    EXPECT_FALSE(model().isRescanDue());
}
