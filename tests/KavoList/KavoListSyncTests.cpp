#include "KavoListFixture.h"

#include "KavoList/KavoListSync.h"
#include "KavoListKit/KavoListSyncRecords.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"
#include "SyncFolderKit/TestContainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>

#include <atomic>
#include <cerrno>

// Two devices, each with its own store and data folder, over one sync folder.
class KavoListSyncTest : public KavoListTest {
protected:
    struct Device {
        std::unique_ptr<KavoListStore> store;
        std::unique_ptr<KavoListSync> sync;
        QString dataDir;
        QString name;
    };

    void SetUp() override
    {
        KavoListTest::SetUp();
        container = std::make_shared<TestContainer>(scratch.filePath(QStringLiteral("cloud")));
        storage.setContainer(container);
        alpha = makeDevice(QStringLiteral("alpha.local"));
        beta = makeDevice(QStringLiteral("beta"));
    }
    void TearDown() override
    {
        SyncFiles::failWritesForTesting(0);
        alpha = {};
        beta = {};
        KavoListTest::TearDown();
    }

    Device makeDevice(const QString& name)
    {
        Device device;
        device.name = name;
        device.dataDir = scratch.filePath(name);
        QDir().mkpath(device.dataDir);
        device.store = KavoListStore::inMemory();
        device.sync =
            std::make_unique<KavoListSync>(device.store.get(), device.dataDir, name, storage);
        device.sync->startSync();
        return device;
    }
    // Delivers the folder's change notices first, as the event loop would between ticks.
    void poll(Device& device)
    {
        QCoreApplication::processEvents();
        device.sync->poll();
        device.sync->waitForWorkForTesting();
    }
    // Both publish, then both read what the other published.
    void exchange()
    {
        poll(alpha);
        poll(beta);
        poll(alpha);
    }
    QString fileOf(const Device& device) const
    {
        return *storage.directory(KavoListCloudSync::folderName) + u'/' + device.name +
               QStringLiteral(".json");
    }
    QList<KavoListSyncedRecord> published(const Device& device) const
    {
        QFile file(fileOf(device));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return KavoListSyncFile::decode(file.readAll()).value_or(QList<KavoListSyncedRecord>());
    }
    TextReplacement add(Device& device, const QString& shortcut, const QString& phrase)
    {
        return device.store->insert(TextReplacement::text(shortcut, phrase, sim.clock->now()));
    }

    std::shared_ptr<TestContainer> container;
    SyncStorage storage;
    Device alpha;
    Device beta;
};

TEST_F(KavoListSyncTest, ItemsEditsAndDeletionsCrossAndADeletionStays)
{
    const TextReplacement made = add(alpha, QStringLiteral("omw"), QStringLiteral("On my way!"));
    exchange();
    ASSERT_EQ(beta.store->items().size(), 1);
    EXPECT_EQ(beta.store->items()[0].id, made.id);
    EXPECT_EQ(beta.store->items()[0].phrase, QStringLiteral("On my way!"));
    EXPECT_TRUE(QFileInfo::exists(alpha.sync->tombstones().url()))
        << "the first poll writes the marks file, empty or not";

    later(10);
    TextReplacement edited = beta.store->items()[0];
    edited.phrase = QStringLiteral("Coming!");
    edited.updatedAt = sim.clock->now();
    beta.store->update(edited);
    exchange();
    EXPECT_EQ(alpha.store->items()[0].phrase, QStringLiteral("Coming!"));

    // Equal stamps keep the local item.
    TextReplacement sameStamp = alpha.store->items()[0];
    sameStamp.phrase = QStringLiteral("local wording");
    alpha.store->update(sameStamp);
    exchange();
    EXPECT_EQ(alpha.store->items()[0].phrase, QStringLiteral("local wording"));
    EXPECT_EQ(beta.store->items()[0].phrase, QStringLiteral("Coming!"));

    later(10);
    alpha.sync->deleteSyncedCopy(made.id);
    alpha.store->removeAll(made.id);
    alpha.sync->waitForWorkForTesting();
    EXPECT_TRUE(published(alpha).last().isDeletion()) << "published at once";
    exchange();
    EXPECT_TRUE(beta.store->items().isEmpty());
    // beta still published its copy before it learnt of the deletion: alpha must not take it.
    exchange();
    exchange();
    EXPECT_TRUE(alpha.store->items().isEmpty());
    EXPECT_TRUE(beta.store->items().isEmpty());

    later(30 * 86400 + 1);
    poll(alpha);
    EXPECT_TRUE(published(alpha).isEmpty()) << "the expired mark is forgotten";
    EXPECT_TRUE(alpha.sync->tombstones().load().isEmpty());
}

TEST_F(KavoListSyncTest, TheSizeCapDecidesWhatIsPublishedFromTheNextPollOn)
{
    alpha.store->insert(TextReplacement::image({}, QByteArray(30'000'000, 'p'),
                                               QStringLiteral("public.png"), sim.clock->now()));
    add(alpha, QStringLiteral("a"), QStringLiteral("small"));
    EXPECT_EQ(alpha.sync->syncSizeCapMB(), 25);
    poll(alpha);
    EXPECT_EQ(published(alpha).size(), 1);
    alpha.sync->setSyncSizeCapMB(50);
    EXPECT_EQ(defaults().value(KavoListSync::sizeCapKey), QJsonValue(50));
    poll(alpha);
    EXPECT_EQ(published(alpha).size(), 2);
    poll(beta);
    EXPECT_EQ(beta.store->items().size(), 2) << "a file above the generic peer limit is read";
}

TEST_F(KavoListSyncTest, StoredCapsAreReadAsTheyAre)
{
    for (const auto& [stored, expected] : {std::pair{0, 25}, {7, 7}, {100, 100}}) {
        defaults().setInteger(KavoListSync::sizeCapKey, stored);
        KavoListSync sync(alpha.store.get(), alpha.dataDir, alpha.name, storage);
        EXPECT_EQ(sync.syncSizeCapMB(), expected);
    }
}

TEST_F(KavoListSyncTest, SyncOffOrIsolatedWritesNothingToTheFolder)
{
    const TextReplacement made = add(alpha, QStringLiteral("a"), QStringLiteral("b"));
    alpha.sync->stopSync();
    alpha.sync->deleteSyncedCopy(made.id);
    EXPECT_TRUE(alpha.sync->tombstones().load().contains(made.id));
    EXPECT_FALSE(QFileInfo::exists(fileOf(alpha))) << "sync off shares nothing";

    isolate();
    const TextReplacement other = add(beta, QStringLiteral("c"), QStringLiteral("d"));
    poll(beta);
    beta.sync->deleteSyncedCopy(other.id);
    EXPECT_FALSE(QFileInfo::exists(fileOf(beta)));
    EXPECT_FALSE(QFileInfo::exists(beta.sync->tombstones().url()));
}

TEST_F(KavoListSyncTest, PeerFilesOfOtherNamesAreNeverRead)
{
    const QString folder = *storage.directory(KavoListCloudSync::folderName);
    const auto record = [&](const QString& phrase) {
        KavoListSyncedRecord r;
        r.id = QUuid::createUuid();
        r.phrase = phrase;
        r.updatedAt = sim.clock->now();
        return KavoListSyncFile::encode({r});
    };
    for (const auto& [name, phrase] :
         {std::pair{QStringLiteral(".x.json"), QStringLiteral("hidden")},
          {QStringLiteral("gamma 2.json"), QStringLiteral("conflict copy")},
          {QStringLiteral("gamma.json"), QStringLiteral("peer")}}) {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(record(phrase));
    }
    poll(alpha);
    ASSERT_EQ(alpha.store->items().size(), 1);
    EXPECT_EQ(alpha.store->items()[0].phrase, QStringLiteral("peer"));

    Device badName = makeDevice(QStringLiteral(".hidden"));
    EXPECT_FALSE(badName.sync->hasUsableDeviceName());
    poll(badName);
    EXPECT_TRUE(badName.store->items().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/.hidden.json")));
}

TEST_F(KavoListSyncTest, DuplicateIdsAreRepairedAndBothPublished)
{
    TextReplacement first = add(alpha, QStringLiteral("a"), QStringLiteral("one"));
    TextReplacement twin =
        TextReplacement::text(QStringLiteral("b"), QStringLiteral("two"), sim.clock->now());
    twin.id = first.id;
    alpha.store->insert(twin);
    poll(alpha);
    EXPECT_NE(alpha.store->items()[0].id, alpha.store->items()[1].id);
    EXPECT_EQ(alpha.store->items()[0].id, first.id);
    EXPECT_EQ(published(alpha).size(), 2);
}

TEST_F(KavoListSyncTest, AChangeMadeWhileAPollRunsIsNeverUndoneByWhatThePollRead)
{
    enum class Change { deletion, edit };
    for (const Change change : {Change::deletion, Change::edit}) {
        SCOPED_TRACE(change == Change::deletion ? "deletion" : "edit");
        const TextReplacement made =
            add(beta, QStringLiteral("sig"), QStringLiteral("Regards from beta"));
        exchange();
        ASSERT_TRUE(alpha.store->item(made.id));

        // A local change makes alpha's next poll merge what it reads of beta's file.
        later(10);
        add(alpha, QStringLiteral("x"), QStringLiteral("another"));
        QCoreApplication::processEvents();
        alpha.sync->poll();
        // The worker has read beta's file; its merge waits on the main thread.
        alpha.sync->waitForWorkerOnlyForTesting();
        later(1);
        if (change == Change::deletion) {
            alpha.sync->deleteSyncedCopy(made.id);
            alpha.store->removeAll(made.id);
        } else {
            TextReplacement edited = *alpha.store->item(made.id);
            edited.phrase = QStringLiteral("edited on alpha");
            edited.updatedAt = sim.clock->now();
            alpha.store->update(edited);
        }
        alpha.sync->waitForWorkForTesting();
        if (change == Change::deletion) {
            EXPECT_FALSE(alpha.store->item(made.id)) << "the deleted snippet stays deleted";
        } else {
            ASSERT_TRUE(alpha.store->item(made.id));
            EXPECT_EQ(alpha.store->item(made.id)->phrase, QStringLiteral("edited on alpha"));
        }

        // And the change reaches beta instead of coming back from it.
        exchange();
        exchange();
        if (change == Change::deletion) {
            EXPECT_FALSE(alpha.store->item(made.id));
            EXPECT_FALSE(beta.store->item(made.id));
        } else {
            EXPECT_EQ(beta.store->item(made.id)->phrase, QStringLiteral("edited on alpha"));
            EXPECT_EQ(alpha.store->item(made.id)->phrase, QStringLiteral("edited on alpha"));
        }
    }
}

TEST_F(KavoListSyncTest, DeletingNeverWaitsForAPollUnderWay)
{
    const TextReplacement made = add(alpha, QStringLiteral("a"), QStringLiteral("b"));
    QSemaphore entered;
    QSemaphore mayGoOn;
    std::atomic<bool> holdOnce{true};
    alpha.sync->setWorkerGateForTesting([&] {
        if (!holdOnce.exchange(false))
            return;
        entered.release();
        mayGoOn.acquire();
    });
    alpha.sync->poll();
    entered.acquire();
    // The worker is held: a delete that waited for it would never come back.
    alpha.sync->deleteSyncedCopy(made.id);
    alpha.store->removeAll(made.id);
    EXPECT_TRUE(alpha.sync->marks().contains(made.id));
    EXPECT_TRUE(alpha.sync->tombstones().load().contains(made.id)) << "recorded at once";
    mayGoOn.release();
    alpha.sync->waitForWorkForTesting();
    alpha.sync->setWorkerGateForTesting({});
    const auto records = published(alpha);
    ASSERT_EQ(records.size(), 1) << "the pass after the held one publishes the deletion";
    EXPECT_TRUE(records.first().isDeletion());
}

TEST_F(KavoListSyncTest, AtRestNothingIsWrittenReadOrHandedToTheWorker)
{
    add(alpha, QStringLiteral("omw"), QStringLiteral("On my way!"));
    alpha.store->insert(TextReplacement::image(QStringLiteral("gif"), QByteArray(4'000'000, 'g'),
                                               KavoListTypes::gif, sim.clock->now()));
    add(beta, QStringLiteral("brb"), QStringLiteral("Be right back"));
    // Until the folder and its files settle, including the passes their own writes cause.
    for (int i = 0; i < 3; ++i)
        exchange();
    ASSERT_EQ(alpha.store->items().size(), 3);
    const auto file = SyncFileStamp::of(fileOf(alpha));
    const auto marks = SyncFileStamp::of(alpha.sync->tombstones().url());
    const int writes = alpha.sync->files().writes();
    const int reads = alpha.sync->files().peerReads();
    const int passes = alpha.sync->passesStarted();
    ASSERT_TRUE(alpha.sync->hasPollTimer());
    for (int i = 0; i < 5; ++i)
        exchange();
    EXPECT_EQ(SyncFileStamp::of(fileOf(alpha)), file);
    EXPECT_EQ(SyncFileStamp::of(alpha.sync->tombstones().url()), marks);
    EXPECT_EQ(alpha.sync->files().writes(), writes);
    EXPECT_EQ(alpha.sync->files().peerReads(), reads);
    EXPECT_EQ(alpha.sync->passesStarted(), passes) << "the worker was not woken";

    // A change on beta is read once, and only beta's file.
    later(5);
    add(beta, QStringLiteral("ty"), QStringLiteral("Thank you"));
    exchange();
    EXPECT_EQ(alpha.store->items().size(), 4);
    EXPECT_EQ(alpha.sync->files().peerReads(), reads + 1);
}

TEST_F(KavoListSyncTest, APeerStampFarInTheFutureDoesNotOutrankALaterLocalEdit)
{
    const QString folder = *storage.directory(KavoListCloudSync::folderName);
    KavoListSyncedRecord record;
    record.id = QUuid::createUuid();
    record.shortcut = QStringLiteral("f");
    record.phrase = QStringLiteral("from a clock ten years ahead");
    record.updatedAt = sim.clock->now().addYears(10);
    QFile file(folder + QStringLiteral("/gamma.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(KavoListSyncFile::encode({record}));
    file.close();
    poll(alpha);
    ASSERT_TRUE(alpha.store->item(record.id));
    EXPECT_EQ(alpha.store->item(record.id)->updatedAt, sim.clock->now()) << "taken as now";

    later(60);
    TextReplacement edited = *alpha.store->item(record.id);
    edited.phrase = QStringLiteral("edited here later");
    edited.updatedAt = sim.clock->now();
    alpha.store->update(edited);
    poll(alpha);
    poll(alpha);
    EXPECT_EQ(alpha.store->item(record.id)->phrase, QStringLiteral("edited here later"));
}

TEST_F(KavoListSyncTest, AFullDiskKeepsTheSnippetsAndRetriesThePublish)
{
    add(alpha, QStringLiteral("a"), QStringLiteral("first"));
    poll(alpha);
    QSignalSpy full(alpha.sync.get(), &KavoListSync::storageFull);
    SyncFiles::failWritesForTesting(ENOSPC);
    later(1);
    add(alpha, QStringLiteral("b"), QStringLiteral("second"));
    poll(alpha);
    poll(alpha);
    EXPECT_GE(full.count(), 1);
    EXPECT_EQ(published(alpha).size(), 1) << "the file as it was";
    EXPECT_EQ(alpha.store->items().size(), 2) << "nothing saved here is lost";
    EXPECT_EQ(sim.log->messages(QStringLiteral("kavoList.sync")).size(), 1) << "said once";
    SyncFiles::failWritesForTesting(0);
    poll(alpha);
    EXPECT_EQ(published(alpha).size(), 2) << "retried once there is room";
}
