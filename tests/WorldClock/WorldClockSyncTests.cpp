#include "WorldClockTestSupport.h"

#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/TestContainer.h"
#include "WorldClock/WorldClockSync.h"
#include "WorldClockKit/WorldClockSyncedList.h"

#include <QCoreApplication>

#include <memory>

namespace {

// One machine: its own data directory and host name, the shared sync folder.
struct Device {
    QString name;
    QString dataDirectory;
    std::unique_ptr<WorldClockModel> model;
    std::unique_ptr<WorldClockSync> sync;
};

} // namespace

class WorldClockSyncTest : public WorldClockTest {
protected:
    void SetUp() override
    {
        WorldClockTest::SetUp();
        container = std::make_shared<TestContainer>(scratch.filePath(QStringLiteral("cloud")));
        // The kit asks the shared storage's container for downloads and uploads.
        SyncStorage::shared().setContainer(container);
    }
    void TearDown() override
    {
        devices.clear();
        SyncStorage::shared().setContainer(nullptr);
        WorldClockTest::TearDown();
    }

    Device& device(const QString& name)
    {
        auto d = std::make_unique<Device>();
        d->name = name;
        d->dataDirectory = scratch.filePath(QStringLiteral("data-") + name);
        on(*d);
        d->model = std::make_unique<WorldClockModel>();
        d->sync = std::make_unique<WorldClockSync>(d->model.get(), name);
        devices.push_back(std::move(d));
        return *devices.back();
    }
    // Makes the device's data directory the one its model saves into.
    void on(const Device& d) { useDataDirectory(d.dataDirectory); }
    // A local change on a device, with its file work finished.
    template <typename Change> void change(Device& d, Change&& change)
    {
        on(d);
        change(*d.model);
        d.sync->waitForWorkForTesting();
    }
    // Delivers the folder's change notices first, as the event loop would between ticks.
    void poll(Device& d)
    {
        on(d);
        QCoreApplication::processEvents();
        d.sync->pollOnce();
        d.sync->waitForWorkForTesting();
    }
    void start(Device& d)
    {
        on(d);
        d.sync->startSync();
        d.sync->waitForWorkForTesting();
    }

    QString folder() const
    {
        return scratch.filePath(QStringLiteral("cloud/iCloud.com.varnoli.tolvane/Documents/"
                                               "WorldClockSync"));
    }
    QString fileOf(const QString& name) const { return folder() + u'/' + name + ".json"; }
    std::optional<WorldClockKit::WorldClockSyncedList> published(const QString& name) const
    {
        QFile file(fileOf(name));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return WorldClockKit::WorldClockSyncedList::decode(file.readAll()).list;
    }
    void writePeer(const QString& fileName, const QByteArray& bytes)
    {
        QDir().mkpath(folder());
        QFile file(folder() + u'/' + fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::shared_ptr<TestContainer> container;
    std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(WorldClockSyncTest, ADeviceAdoptsAnotherDevicesChangeAndRepublishesIt)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    start(a);
    start(b);
    ASSERT_TRUE(published(QStringLiteral("A")));
    EXPECT_EQ(published(QStringLiteral("A"))->updatedAt,
              WorldClockKit::WorldClockInstant::distantPast());

    setNow(now().addSecs(30));
    change(a, [](WorldClockModel& m) { m.addZone({"Oslo", "Europe/Oslo"}); });
    ASSERT_EQ(published(QStringLiteral("A"))->zones, a.model->zones()) << "published at once";
    EXPECT_EQ(published(QStringLiteral("A"))->updatedAt, now());

    poll(b);
    EXPECT_EQ(b.model->zones(), a.model->zones());
    EXPECT_EQ(b.model->zonesUpdatedAt(), a.model->zonesUpdatedAt());
    on(b);
    EXPECT_EQ(stored().zones, a.model->zones());

    poll(b);
    const auto republished = published(QStringLiteral("B"));
    ASSERT_TRUE(republished);
    EXPECT_EQ(republished->zones, a.model->zones());
    EXPECT_EQ(republished->updatedAt, a.model->zonesUpdatedAt());

    // Equal stamps everywhere now: nothing more is adopted.
    int changes = 0;
    QObject::connect(b.model.get(), &WorldClockModel::changed, [&] { ++changes; });
    poll(a);
    poll(b);
    EXPECT_EQ(changes, 0);
}

TEST_F(WorldClockSyncTest, AdoptsOnlySoundContentOfOtherDevices)
{
    // The peers' stamps below lie in this clock's past (a later one would be taken as now).
    setNow(WorldClockKit::WorldClockInstant::dateTime(900000000 + 3600).value());
    Device& b = device(QStringLiteral("B"));
    const QByteArray newer =
        R"({"zones":[{"timeZoneIdentifier":"Asia/Tokyo","label":"Own"}],"updatedAt":900000000})";
    writePeer(QStringLiteral("B.json"), newer);
    writePeer(QStringLiteral("B 2.json"), newer);
    writePeer(QStringLiteral(".C.json.icloud"), "");
    writePeer(QStringLiteral("D.json"), "not json at all");
    writePeer(QStringLiteral("E.json"), R"({"zones":[]})");
    QByteArray many = R"({"updatedAt":900000000,"zones":[)";
    for (int i = 0; i < 201; ++i)
        many += QByteArray(i ? "," : "") + R"({"timeZoneIdentifier":"Asia/Tokyo","label":"T"})";
    writePeer(QStringLiteral("F.json"), many + "]}");
    writePeer(QStringLiteral("G.json"),
              R"({"zones":[{"timeZoneIdentifier":"Mars/Olympus","label":"Olympus"},)"
              R"({"timeZoneIdentifier":"Europe/Oslo","label":"Oslo"}],"updatedAt":800000000})");

    b.sync->startSync();
    b.sync->stopSync();
    b.sync->waitForWorkForTesting();
    EXPECT_EQ(labels(b.model->zones()), QStringList{"Oslo"});
    EXPECT_EQ(b.model->zonesUpdatedAt(), *WorldClockKit::WorldClockInstant::dateTime(800000000));
    const QStringList warnings = sim.log->messages(QStringLiteral("worldclock.sync"));
    for (const char* device : {"D", "E", "F", "G"})
        EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const QString& w) {
            return w.contains(QString(" ") + device + ":");
        })) << device;
    EXPECT_TRUE(container->downloads.contains(folder() + QStringLiteral("/C.json")))
        << "a placeholder asks for its file";

    // The same damaged files are not named again at every poll.
    const auto count = warnings.size();
    poll(b);
    EXPECT_EQ(sim.log->messages(QStringLiteral("worldclock.sync")).size(), count);
}

TEST_F(WorldClockSyncTest, ALocalChangeAfterAdoptingFromAFastClockStillWins)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    start(a);
    start(b);
    const QDateTime t = now();
    // B's clock runs ten minutes fast.
    setNow(t.addSecs(600));
    change(b, [](WorldClockModel& m) { m.addZone({"Oslo", "Europe/Oslo"}); });
    setNow(t.addSecs(1));
    poll(a);
    ASSERT_EQ(a.model->zones(), b.model->zones());

    setNow(t.addSecs(2));
    change(a, [](WorldClockModel& m) { m.removeZone(m.zones().last()); });
    EXPECT_GT(a.model->zonesUpdatedAt(), b.model->zonesUpdatedAt());
    setNow(t.addSecs(603));
    poll(b);
    EXPECT_FALSE(labels(b.model->zones()).contains("Oslo")) << "the removal stays removed";
}

TEST_F(WorldClockSyncTest, NothingReachesTheFolderWhileThePollIsStoppedOrInIsolation)
{
    Device& a = device(QStringLiteral("A"));
    change(a, [](WorldClockModel& m) { m.addZone({"Oslo", "Europe/Oslo"}); });
    EXPECT_FALSE(published(QStringLiteral("A"))) << "sync off: not published";

    start(a);
    EXPECT_EQ(published(QStringLiteral("A"))->zones, a.model->zones())
        << "the first poll publishes the change";
    a.sync->startSync();
    EXPECT_EQ(a.sync->timersStarted(), 2);
    EXPECT_TRUE(a.sync->hasPollTimer());
    a.sync->stopSync();
    change(a, [](WorldClockModel& m) { m.addZone({"Rome", "Europe/Rome"}); });
    EXPECT_NE(published(QStringLiteral("A"))->zones, a.model->zones());

    QDir(folder()).removeRecursively();
    useOverride();
    a.sync->startSync();
    change(a, [](WorldClockModel& m) { m.addZone({"Lima", "America/Lima"}); });
    a.sync->pollOnce();
    a.sync->waitForWorkForTesting();
    EXPECT_FALSE(QFileInfo::exists(folder())) << "an isolated run touches no sync folder";
}

TEST_F(WorldClockSyncTest, AnInvalidDeviceNamePublishesNothingAndSaysSoOnce)
{
    Device& d = device(QStringLiteral(".hidden"));
    start(d);
    poll(d);
    EXPECT_FALSE(QFileInfo::exists(fileOf(QStringLiteral(".hidden"))));
    EXPECT_EQ(sim.log->messages(QStringLiteral("worldclock.sync")).size(), 1);
}

TEST_F(WorldClockSyncTest, AtRestThePollWritesNothingAndReadsNoUnchangedFile)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    start(a);
    start(b);
    setNow(now().addSecs(30));
    change(a, [](WorldClockModel& m) { m.addZone({"Oslo", "Europe/Oslo"}); });
    for (int i = 0; i < 3; ++i) {
        poll(b);
        poll(a);
    }
    ASSERT_EQ(b.model->zones(), a.model->zones());
    const auto fileA = SyncFileStamp::of(fileOf(QStringLiteral("A")));
    const auto fileB = SyncFileStamp::of(fileOf(QStringLiteral("B")));
    const int writes = a.sync->files().writes() + b.sync->files().writes();
    const int reads = a.sync->files().peerReads() + b.sync->files().peerReads();
    for (int i = 0; i < 5; ++i) {
        poll(a);
        poll(b);
    }
    EXPECT_EQ(SyncFileStamp::of(fileOf(QStringLiteral("A"))), fileA);
    EXPECT_EQ(SyncFileStamp::of(fileOf(QStringLiteral("B"))), fileB);
    EXPECT_EQ(a.sync->files().writes() + b.sync->files().writes(), writes);
    EXPECT_EQ(a.sync->files().peerReads() + b.sync->files().peerReads(), reads);

    // A file someone removed is written again at the next change.
    QFile::remove(fileOf(QStringLiteral("A")));
    setNow(now().addSecs(30));
    change(a, [](WorldClockModel& m) { m.addZone({"Rome", "Europe/Rome"}); });
    ASSERT_TRUE(published(QStringLiteral("A")));
    EXPECT_EQ(published(QStringLiteral("A"))->zones, a.model->zones());
}
