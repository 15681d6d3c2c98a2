#include "KavoLaunchTestSupport.h"

#include "KavoLaunch/MyFilesSyncDriver.h"
#include "MyFilesSyncKit/MyFilesCloudSync.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QSignalSpy>

namespace {

// Two computers in one test: each has its own defaults, favourites and home with a Nextcloud
// folder, and both publish into one sync folder.
class MyFilesSyncDriverTest : public KavoLaunchTest {
protected:
    struct Computer {
        Platform::sim::MemoryUserDefaults defaults;
        std::unique_ptr<LaunchFavorites> favorites;
        std::unique_ptr<MyFilesSyncDriver> sync;
        QString nextcloud;
    };
    void SetUp() override
    {
        KavoLaunchTest::SetUp();
        syncFolder = folder(root + QStringLiteral("/sync"));
        make(a, QStringLiteral("A"));
        make(b, QStringLiteral("B"));
        // One registry serves both: B's folder first, so B's roots find B's copies.
        CloudLocation::setCloudFolders({{QStringLiteral("Nextcloud-b"), b.nextcloud},
                                        {QStringLiteral("Nextcloud"), a.nextcloud}});
    }
    void make(Computer& computer, const QString& name)
    {
        computer.defaults.setBool(LaunchFavorites::seededKey, true);
        computer.nextcloud = folder(root + QLatin1Char('/') + name + QStringLiteral("/Nextcloud"));
        computer.favorites = std::make_unique<LaunchFavorites>(computer.defaults);
        computer.sync = std::make_unique<MyFilesSyncDriver>(*computer.favorites);
        computer.sync->setOverridesForTesting(syncFolder, name);
    }
    QStringList syncFiles() const
    {
        QStringList names = QDir(syncFolder).entryList(QDir::Files);
        names.sort();
        return names;
    }
    // One full pass, its file work done and its result placed.
    static void pass(Computer& computer)
    {
        computer.sync->syncNow();
        computer.sync->waitForWorkForTesting();
    }
    QString syncFolder;
    Computer a;
    Computer b;
};

TEST_F(MyFilesSyncDriverTest, AFavouriteTravelsToTheOtherComputersCopyAndItsRemovalComesBack)
{
    const QString planA = write(a.nextcloud + QStringLiteral("/Work/Plan.pdf"));
    const QString planB = write(b.nextcloud + QStringLiteral("/Work/Plan.pdf"));
    const QString localA = write(root + QStringLiteral("/A/Local.pdf"));
    // The app's sync switch does not hold My Files sync back.
    a.defaults.setBool(QStringLiteral("sync.enabled"), false);
    a.sync->start();
    a.sync->start();
    EXPECT_EQ(a.sync->passes(), 1) << "a second start does nothing";
    a.favorites->addItems({planA, localA});
    a.sync->waitForWorkForTesting();
    EXPECT_EQ(syncFiles(), QStringList{QStringLiteral("A.json")}) << "published at once";
    const auto published = MyFilesCloudSync::readOtherDevices(QStringLiteral("B"), syncFolder);
    ASSERT_EQ(published.value(QStringLiteral("A")).size(), 1) << "the local favourite stays on A";

    pass(b);
    ASSERT_EQ(b.favorites->remoteEntries().size(), 1);
    EXPECT_EQ(b.favorites->remoteEntries().first().url, planB);
    EXPECT_EQ(b.favorites->remoteEntries().first().record.displayName, QStringLiteral("Plan.pdf"));

    sim.clock->nowValue = sim.clock->nowValue.addSecs(60);
    b.favorites->removeRemote(b.favorites->remoteEntries().first().record);
    EXPECT_TRUE(b.favorites->remoteEntries().isEmpty());
    pass(b);
    EXPECT_TRUE(b.favorites->remoteEntries().isEmpty());
    pass(a);
    EXPECT_EQ(names(a.favorites->items()), QStringList{QStringLiteral("Local.pdf")});
    EXPECT_EQ(syncFiles(), (QStringList{QStringLiteral("A.json"), QStringLiteral("B.json")}));
    EXPECT_TRUE(QFileInfo::exists(planA) && QFileInfo::exists(planB)) << "no file is touched";
}

TEST_F(MyFilesSyncDriverTest, ThePlaceOnThisComputerMustExistAndStayInsideItsRoot)
{
    write(b.nextcloud + QStringLiteral("/Work/Plan.pdf"));
    QDir().mkpath(root + QStringLiteral("/B/Secret"));
    write(root + QStringLiteral("/B/Secret/key.txt"));
    ASSERT_TRUE(
        QFile::link(root + QStringLiteral("/B/Secret"), b.nextcloud + QStringLiteral("/Escape")));
    auto record = [](int n, QStringList path) {
        MyFilesSyncedRecord r;
        r.id = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-00000000000%1").arg(n));
        r.displayName = path.last();
        r.reference = {CloudProvider::fileProvider(QStringLiteral("Nextcloud")), path};
        r.sortOrder = n;
        r.updatedAt = 10;
        return r;
    };
    MyFilesCloudSync::publish(
        {record(1, {QStringLiteral("Work"), QStringLiteral("Plan.pdf")}),
         record(2, {QStringLiteral(".."), QStringLiteral("Secret"), QStringLiteral("key.txt")}),
         record(3, {QStringLiteral("Escape"), QStringLiteral("key.txt")}),
         record(4, {QStringLiteral("Work"), QStringLiteral("Absent.pdf")})},
        QStringLiteral("Peer"), syncFolder);
    write(syncFolder + QStringLiteral("/Huge.json"), "[" + QByteArray(5 * 1024 * 1024, ' ') + "]");
    const QString mine = write(b.nextcloud + QStringLiteral("/Mine.pdf"));
    b.favorites->addItems({mine});
    pass(b);
    ASSERT_EQ(b.favorites->remoteEntries().size(), 1);
    EXPECT_EQ(b.favorites->remoteEntries().first().record.id, record(1, {QStringLiteral("x")}).id);
    EXPECT_EQ(names(b.favorites->items()), QStringList{QStringLiteral("Mine.pdf")})
        << "the favourites stay";
}

TEST_F(MyFilesSyncDriverTest, WithoutASyncFolderNothingSyncsAndTheFavouritesStay)
{
    const QString plan = write(a.nextcloud + QStringLiteral("/Plan.pdf"));
    a.favorites->addItems({plan});
    a.sync->setOverridesForTesting(QString(), QStringLiteral("A"));
    a.sync->start();
    a.favorites->addItems({write(a.nextcloud + QStringLiteral("/More.pdf"))});
    a.sync->waitForWorkForTesting();
    EXPECT_TRUE(syncFiles().isEmpty());
    EXPECT_TRUE(a.favorites->remoteEntries().isEmpty());
    EXPECT_EQ(a.favorites->items().size(), 2);
}

TEST_F(MyFilesSyncDriverTest, AProviderFolderThatGoesAwayHidesItsEntriesUntilItReturns)
{
    // Each computer knows only its own cloud folder here.
    const auto asA = [&] {
        CloudLocation::setCloudFolders({{QStringLiteral("Nextcloud"), a.nextcloud}});
    };
    const auto asB = [&] {
        CloudLocation::setCloudFolders({{QStringLiteral("Nextcloud-b"), b.nextcloud}});
    };
    const QString planA = write(a.nextcloud + QStringLiteral("/Work/Plan.pdf"));
    write(b.nextcloud + QStringLiteral("/Work/Plan.pdf"));
    asA();
    a.favorites->addItems({planA});
    pass(a);
    asB();
    pass(b);
    ASSERT_EQ(b.favorites->remoteEntries().size(), 1);
    QSignalSpy changes(b.favorites.get(), &LaunchFavorites::remoteEntriesChanged);

    // Only another device's browse-by-kind changed: the entries stay as they were.
    sim.clock->nowValue = sim.clock->nowValue.addSecs(5);
    asA();
    a.favorites->setBrowseByKind(planA, true);
    asB();
    pass(b);
    EXPECT_EQ(changes.count(), 0);

    const QString away = b.nextcloud + QStringLiteral("-off");
    ASSERT_TRUE(QDir().rename(b.nextcloud, away));
    pass(b);
    EXPECT_TRUE(b.favorites->remoteEntries().isEmpty());
    ASSERT_TRUE(QDir().rename(away, b.nextcloud));
    pass(b);
    EXPECT_EQ(b.favorites->remoteEntries().size(), 1);
    EXPECT_EQ(changes.count(), 2);
    asA();
    pass(a);
    EXPECT_EQ(a.favorites->items().size(), 1) << "nothing is removed while a folder is away";
}

TEST_F(MyFilesSyncDriverTest, AtRestNoPassComesUntilThePeersOrTheirFilesHereChange)
{
    const auto asA = [&] {
        CloudLocation::setCloudFolders({{QStringLiteral("Nextcloud"), a.nextcloud}});
    };
    const auto asB = [&] {
        CloudLocation::setCloudFolders({{QStringLiteral("Nextcloud-b"), b.nextcloud}});
    };
    // The passes a notice asks for, run at once instead of ten seconds later.
    const auto settle = [&] {
        for (int i = 0; i < 4 && b.sync->hasPassPending(); ++i)
            pass(b);
        return !b.sync->hasPassPending();
    };
    const auto noticed = [&] {
        for (int i = 0; i < 200 && !b.sync->hasPassPending(); ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 25);
        return b.sync->hasPassPending();
    };
    asA();
    a.sync->start();
    a.favorites->addItems({write(a.nextcloud + QStringLiteral("/Work/Plan.pdf"))});
    a.sync->waitForWorkForTesting();
    write(b.nextcloud + QStringLiteral("/Work/Plan.pdf"));
    asB();
    b.sync->start();
    b.sync->waitForWorkForTesting();
    ASSERT_EQ(b.favorites->remoteEntries().size(), 1);
    EXPECT_TRUE(settle()) << "an unchanged folder asks for no pass";
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_FALSE(b.sync->hasPassPending());

    asA();
    a.favorites->addItems({write(a.nextcloud + QStringLiteral("/Work/New.pdf"))});
    a.sync->waitForWorkForTesting();
    asB();
    ASSERT_TRUE(noticed()) << "the peer's rewritten file asks for a pass";
    EXPECT_TRUE(settle());
    EXPECT_EQ(b.favorites->remoteEntries().size(), 1) << "New.pdf is not on B yet";

    const QString arrived = write(b.nextcloud + QStringLiteral("/Work/New.pdf"));
    ASSERT_TRUE(noticed()) << "the file arriving on B asks for a pass";
    EXPECT_TRUE(settle());
    EXPECT_EQ(b.favorites->remoteEntries().size(), 2);

    ASSERT_TRUE(QFile::remove(arrived));
    ASSERT_TRUE(noticed()) << "the file going away on B asks for a pass";
    EXPECT_TRUE(settle());
    EXPECT_EQ(b.favorites->remoteEntries().size(), 1);
}

TEST_F(MyFilesSyncDriverTest, TheCloudFolderListIsSeededFromTheSyncEngines)
{
    sim.cloudFolders->folders = {{QStringLiteral("Dropbox"), home + QStringLiteral("/Dropbox")}};
    EXPECT_EQ(MyFilesSyncDriver::loadCloudFolders(),
              (QList<CloudFolder>{{QStringLiteral("Dropbox"), home + QStringLiteral("/Dropbox")}}));
    sim.cloudFolders->folders.clear();
    EXPECT_EQ(MyFilesSyncDriver::loadCloudFolders().size(), 1)
        << "seeded once, then the user's list";
    MyFilesSyncDriver::setCloudFolders({});
    EXPECT_TRUE(MyFilesSyncDriver::loadCloudFolders().isEmpty());
}

} // namespace
