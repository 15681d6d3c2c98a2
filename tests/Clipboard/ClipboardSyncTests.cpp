#include "ClipboardFixture.h"

#include "Clipboard/ClipboardSync.h"
#include "SyncFolderKit/TestContainer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// One machine: its own store, deletions file and pasteboard, the shared sync folder.
struct Device {
    QString name;
    std::unique_ptr<ClipboardModel> model;
    std::unique_ptr<ClipboardSync> sync;
};

QByteArray pngBytes()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ClipboardSyncTest : public ClipboardTest {
protected:
    void SetUp() override
    {
        ClipboardTest::SetUp();
        container = std::make_shared<TestContainer>(scratch.filePath(QStringLiteral("cloud")));
        SyncStorage::shared().setContainer(container);
    }
    void TearDown() override
    {
        devices.clear();
        SyncStorage::shared().setContainer(nullptr);
        ClipboardTest::TearDown();
    }

    QString dataOf(const QString& name) const
    {
        return scratch.filePath(QStringLiteral("data-") + name);
    }
    // The device, made anew on its own store and deletions file (a relaunch when it ran before).
    Device& device(const QString& name)
    {
        QDir().mkpath(dataOf(name));
        auto d = std::make_unique<Device>();
        d->name = name;
        d->model = std::make_unique<ClipboardModel>(
            ClipboardStore::open(dataOf(name) + QStringLiteral("/Clipboard.store")),
            sim.pasteboard->named(QStringLiteral("board-") + name));
        d->sync = std::make_unique<ClipboardSync>(
            d->model.get(), name, dataOf(name) + u'/' + ClipboardDeletions::fileName);
        devices.push_back(std::move(d));
        return *devices.back();
    }
    void relaunch(Device& d)
    {
        d.sync.reset();
        d.model.reset();
        const QString name = d.name;
        d.model = std::make_unique<ClipboardModel>(
            ClipboardStore::open(dataOf(name) + QStringLiteral("/Clipboard.store")),
            sim.pasteboard->named(QStringLiteral("board-") + name));
        d.sync = std::make_unique<ClipboardSync>(
            d.model.get(), name, dataOf(name) + u'/' + ClipboardDeletions::fileName);
    }
    // Delivers the folder's change notices first, as the event loop would between ticks.
    void poll(Device& d)
    {
        QCoreApplication::processEvents();
        d.sync->pollOnce();
        d.sync->waitForWorkForTesting();
    }
    void record(Device& d, const ClipPayload& payload)
    {
        later(1);
        d.model->recordClip(payload, false);
    }
    QString folder() const
    {
        return scratch.filePath(
            QStringLiteral("cloud/iCloud.com.varnoli.tolvane/Documents/ClipboardSync"));
    }
    ClipItemPtr find(const Device& d, const QUuid& id) const
    {
        for (const auto& item : d.model->items()) {
            if (item->uuid() == id)
                return item;
        }
        return nullptr;
    }
    QStringList syncLog() const { return sim.log->messages(ClipboardSync::logCategory); }

    std::shared_ptr<TestContainer> container;
    std::vector<std::unique_ptr<Device>> devices;
};

TEST_F(ClipboardSyncTest, ACopyOnOneDeviceArrivesOnTheOtherWithItsIdAndTimeUnpinned)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    record(a, ClipPayload::text(QStringLiteral("pinned on A")));
    a.model->items().first()->setStarred(true);
    record(a, ClipPayload::image(pngBytes()));
    record(a, ClipPayload::text(QStringLiteral("hello from A")));
    poll(b);
    EXPECT_TRUE(b.model->items().isEmpty()) << "A has not published yet";
    poll(a);
    poll(b);
    ASSERT_EQ(b.model->items().size(), 3);
    for (const auto& mine : a.model->items()) {
        SCOPED_TRACE(mine->text().toStdString());
        const auto theirs = find(b, mine->uuid());
        ASSERT_TRUE(theirs);
        EXPECT_EQ(theirs->kind(), mine->kind());
        EXPECT_EQ(theirs->text(), mine->text());
        EXPECT_EQ(theirs->createdAt(), mine->createdAt());
        EXPECT_EQ(theirs->imageData(), mine->imageData());
        EXPECT_FALSE(theirs->isStarred());
    }
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/A.json")));

    // Nothing new: the next ticks import nothing.
    const int logged = int(syncLog().size());
    poll(a);
    poll(b);
    EXPECT_EQ(b.model->items().size(), 3);
    EXPECT_EQ(syncLog().size(), logged);
}

TEST_F(ClipboardSyncTest, OlderCopiesBeyondTheHistoryLimitAreLeftOutOnEveryTick)
{
    Device& a = device(QStringLiteral("A"));
    for (int i = 0; i < 15; ++i) {
        record(a, ClipPayload::text(QStringLiteral("pinned %1").arg(i)));
        a.model->items().first()->setStarred(true);
    }
    poll(a);
    Device& b = device(QStringLiteral("B"));
    b.model->setHistoryLimit(ClipboardHistoryLimit::ten);
    poll(b);
    ASSERT_EQ(b.model->items().size(), 10);
    EXPECT_TRUE(find(b, a.model->items()[0]->uuid())) << "the newest come";
    EXPECT_FALSE(find(b, a.model->items()[14]->uuid()));
    const QString leftOut =
        QStringLiteral("left 5 older clip(s) from other devices out: history limit 10");
    EXPECT_EQ(syncLog().count(leftOut), 1);
    poll(b);
    EXPECT_EQ(syncLog().count(leftOut), 1) << "a tick with nothing new does no work";
    EXPECT_EQ(b.model->items().size(), 10);
}

TEST_F(ClipboardSyncTest, AnAssetThatFailsItsContentCheckIsNeverImported)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    record(a, ClipPayload::image(pngBytes()));
    poll(a);
    const QStringList assets = QDir(folder() + QStringLiteral("/Assets")).entryList(QDir::Files);
    ASSERT_EQ(assets.size(), 1);
    QFile asset(folder() + QStringLiteral("/Assets/") + assets.first());
    ASSERT_TRUE(asset.open(QIODevice::WriteOnly | QIODevice::Truncate));
    asset.write(pngBytes() + "tampered");
    asset.close();

    const QString error = QStringLiteral("asset ") + assets.first() +
                          QStringLiteral(" failed its content check; not imported");
    poll(b);
    poll(b);
    EXPECT_TRUE(b.model->items().isEmpty());
    EXPECT_EQ(syncLog().count(error), 1) << "named once";
}

TEST_F(ClipboardSyncTest, DeletedCopiesDoNotComeBackFromAnotherDeviceEvenAfterARelaunch)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    record(a, ClipPayload::text(QStringLiteral("kept")));
    record(a, ClipPayload::text(QStringLiteral("deleted on B")));
    record(a, ClipPayload::text(QStringLiteral("cleared on B")));
    poll(a);
    poll(b);
    ASSERT_EQ(b.model->items().size(), 3);
    const QUuid deleted = a.model->items()[1]->uuid();
    b.model->remove(find(b, deleted));
    ClipItemPtr keptOnB = find(b, a.model->items()[2]->uuid());
    keptOnB->setStarred(true);
    b.model->clearHistory();
    ASSERT_EQ(b.model->items().size(), 1);

    poll(b);
    poll(a);
    poll(b);
    EXPECT_EQ(b.model->items().size(), 1) << "A still lists them";
    EXPECT_TRUE(QFile::exists(dataOf(QStringLiteral("B")) + u'/' + ClipboardDeletions::fileName));

    relaunch(b);
    poll(b);
    EXPECT_EQ(b.model->items().size(), 1);
    EXPECT_FALSE(find(b, deleted));

    // The device that still has them keeps them: deletions do not travel.
    EXPECT_EQ(a.model->items().size(), 3);
}

// A damaged list of deletions forgets them, so copies deleted here may come back: the clipboard
// window says so once, as it says a copy that was not kept.
TEST_F(ClipboardSyncTest, ADamagedListOfDeletionsIsToldOnceInTheClipboardWindow)
{
    Device& a = device(QStringLiteral("A"));
    EXPECT_EQ(a.model->takeDropNotice(), std::nullopt) << "a missing list is no damage";
    {
        QFile damaged(dataOf(QStringLiteral("A")) + u'/' + ClipboardDeletions::fileName);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("{not json");
    }
    relaunch(a);
    EXPECT_TRUE(a.sync->deletions().isForgotten());
    EXPECT_EQ(a.model->takeDropNotice(),
              QStringLiteral("Deleted copies may come back from other devices"));
    EXPECT_EQ(a.model->takeDropNotice(), std::nullopt);
}

TEST_F(ClipboardSyncTest, AtRestNothingTicksUntilTheFolderOrTheHistoryChanges)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    record(a, ClipPayload::text(QStringLiteral("from A")));
    a.sync->startSync();
    poll(a);
    // Its own write is a notice of the folder too: one more look, then rest.
    for (int i = 0; i < 3 && a.sync->hasTickPending(); ++i)
        poll(a);
    EXPECT_FALSE(a.sync->hasTickPending()) << "an unchanged folder and history ask for no tick";

    const auto waitForTick = [&] {
        for (int i = 0; i < 200 && !a.sync->hasTickPending(); ++i)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 25);
        return a.sync->hasTickPending();
    };
    record(b, ClipPayload::text(QStringLiteral("from B")));
    poll(b);
    EXPECT_TRUE(waitForTick()) << "a peer's new file asks for a tick";
    poll(a);
    ASSERT_EQ(a.model->items().size(), 2);
    for (int i = 0; i < 3 && a.sync->hasTickPending(); ++i)
        poll(a);
    EXPECT_FALSE(a.sync->hasTickPending());

    record(a, ClipPayload::text(QStringLiteral("again from A")));
    EXPECT_TRUE(a.sync->hasTickPending()) << "a local copy asks for a tick";
    a.sync->stopSync();
    EXPECT_FALSE(a.sync->hasTickPending());
}

TEST_F(ClipboardSyncTest, AnIsolatedRunNeitherPublishesNorImports)
{
    Device& a = device(QStringLiteral("A"));
    record(a, ClipPayload::text(QStringLiteral("from A")));
    poll(a);
    setEnv(QStringLiteral("APP_STORE"), scratch.filePath(QStringLiteral("store")));
    Device& b = device(QStringLiteral("B"));
    record(b, ClipPayload::text(QStringLiteral("from B")));
    b.sync->startSync();
    EXPECT_TRUE(b.sync->hasPollTimer());
    poll(b);
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/B.json")));
    EXPECT_EQ(b.model->items().size(), 1);
}

TEST_F(ClipboardSyncTest, ACopyOfExactlyTheSyncSizeLimitTravelsAndALargerOneDoesNot)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    auto limits = a.model->storageLimits();
    limits.maxSyncMB = 1;
    a.model->setStorageLimits(limits);
    record(a, ClipPayload::text(QString(1'000'000, u'x')));
    record(a, ClipPayload::text(QString(1'000'001, u'y')));
    ASSERT_EQ(a.model->items()[1]->storedBytes(), 1'000'000);
    ASSERT_EQ(a.model->items()[0]->storedBytes(), 1'000'001);
    poll(a);
    poll(b);
    ASSERT_EQ(b.model->items().size(), 1);
    EXPECT_EQ(b.model->items().first()->uuid(), a.model->items()[1]->uuid());
}

} // namespace

namespace {

TEST_F(ClipboardSyncTest, TheNewestHistoryLengthWinsAndIsNotAdoptedBack)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    later(60);
    a.model->setHistoryLimit(ClipboardHistoryLimit::fifty);
    const QDateTime setOnA = a.model->historyLimitUpdatedAt();
    later(60);
    poll(a);
    poll(b);
    EXPECT_EQ(b.model->historyLimit(), ClipboardHistoryLimit::fifty);
    EXPECT_EQ(b.model->historyLimitUpdatedAt(), setOnA) << "A's stamp, not B's clock";

    // A later change on B travels back; A's own, older stamp changes nothing on B.
    later(60);
    b.model->setHistoryLimit(ClipboardHistoryLimit::twenty);
    const QDateTime setOnB = b.model->historyLimitUpdatedAt();
    poll(b);
    poll(a);
    EXPECT_EQ(a.model->historyLimit(), ClipboardHistoryLimit::twenty);
    EXPECT_EQ(a.model->historyLimitUpdatedAt(), setOnB);
    poll(b);
    EXPECT_EQ(b.model->historyLimit(), ClipboardHistoryLimit::twenty);
    EXPECT_EQ(b.model->historyLimitUpdatedAt(), setOnB);

    // An adopted length already counts for the copies taken in the same tick (A's are pinned,
    // so A keeps and publishes all 15).
    for (int i = 0; i < 15; ++i) {
        record(a, ClipPayload::text(QStringLiteral("copy %1").arg(i)));
        a.model->items().first()->setStarred(true);
    }
    Device& c = device(QStringLiteral("C"));
    ASSERT_EQ(c.model->historyLimit(), ClipboardHistoryLimit::twenty) << "the shared defaults";
    later(60);
    a.model->setHistoryLimit(ClipboardHistoryLimit::ten);
    poll(a);
    poll(c);
    EXPECT_EQ(c.model->historyLimit(), ClipboardHistoryLimit::ten);
    EXPECT_EQ(c.model->items().size(), 10);
}

TEST_F(ClipboardSyncTest, ARichCopyWaitsForItsAssetAndArrivesOnceItIsThere)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    record(a, ClipPayload::image(pngBytes()));
    poll(a);
    const QString assets = folder() + QStringLiteral("/Assets");
    const QStringList names = QDir(assets).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 1);
    const QString held = scratch.filePath(QStringLiteral("held-") + names.first());
    ASSERT_TRUE(QFile::rename(assets + u'/' + names.first(), held));

    const QString waiting =
        QStringLiteral("waiting for asset %1 of image id=%2")
            .arg(names.first(),
                 a.model->items().first()->uuid().toString(QUuid::WithoutBraces).toUpper());
    poll(b);
    poll(b);
    EXPECT_TRUE(b.model->items().isEmpty());
    EXPECT_EQ(syncLog().count(waiting), 1) << "a tick with nothing new does no work";
    EXPECT_TRUE(b.sync->declinedIDs().isEmpty()) << "waiting never declines";

    ASSERT_TRUE(QFile::rename(held, assets + u'/' + names.first()));
    poll(b);
    ASSERT_EQ(b.model->items().size(), 1);
    EXPECT_EQ(b.model->items().first()->uuid(), a.model->items().first()->uuid());
    EXPECT_EQ(b.model->items().first()->imageData(), pngBytes());
    EXPECT_EQ(syncLog().count(waiting), 1);
}

TEST_F(ClipboardSyncTest, ACopyRetentionRemovesAtOnceIsNotTakenAgainUntilARelaunch)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    // B's history is over its total size in pinned copies alone, so every unpinned copy that
    // arrives is pruned as soon as it is stored.
    record(b, ClipPayload::text(QString(1'500'000, u'p')));
    b.model->items().first()->setStarred(true);
    auto limits = b.model->storageLimits();
    limits.maxTotalMB = 1;
    b.model->setStorageLimits(limits);
    record(a, ClipPayload::text(QStringLiteral("from A")));
    const QUuid id = a.model->items().first()->uuid();
    poll(a);

    const QString imported =
        QStringLiteral("imported clip id=") + id.toString(QUuid::WithoutBraces).toUpper();
    auto importsOf = [&] {
        int count = 0;
        for (const QString& line : syncLog())
            count += line.startsWith(imported) ? 1 : 0;
        return count;
    };
    poll(b);
    EXPECT_EQ(importsOf(), 1);
    EXPECT_FALSE(find(b, id)) << "pruned at once";
    EXPECT_TRUE(b.sync->declinedIDs().contains(id));
    poll(b);
    poll(b);
    EXPECT_EQ(importsOf(), 1) << "declined for the rest of the run";

    relaunch(b);
    EXPECT_TRUE(b.sync->declinedIDs().isEmpty());
    poll(b);
    EXPECT_EQ(importsOf(), 2) << "offered again after a relaunch";
    EXPECT_TRUE(b.sync->declinedIDs().contains(id));
}

} // namespace

namespace {

TEST_F(ClipboardSyncTest, APeerHistoryStampFarInTheFutureIsTakenAsNowAndALaterChangeWins)
{
    Device& b = device(QStringLiteral("B"));
    for (int i = 0; i < 20; ++i)
        record(b, ClipPayload::text(QStringLiteral("copy %1").arg(i)));
    ASSERT_EQ(b.model->historyLimit(), ClipboardHistoryLimit::fifty);
    ClipboardSyncedState peer;
    peer.historyLimit = ClipboardHistoryLimit::ten;
    peer.historyLimitUpdatedAt = sim.clock->now().addYears(30);
    QDir().mkpath(folder());
    QFile file(folder() + QStringLiteral("/Z.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(peer.encoded());
    file.close();

    poll(b);
    EXPECT_EQ(b.model->historyLimit(), ClipboardHistoryLimit::ten);
    EXPECT_EQ(b.model->historyLimitUpdatedAt(), sim.clock->now()) << "not the peer's future";
    EXPECT_EQ(b.model->items().size(), 10) << "as the user's own setting of ten would";

    later(60);
    b.model->setHistoryLimit(ClipboardHistoryLimit::twenty);
    for (int i = 0; i < 3; ++i)
        poll(b);
    EXPECT_EQ(b.model->historyLimit(), ClipboardHistoryLimit::twenty) << "the later change wins";
}

TEST_F(ClipboardSyncTest, AnAssetThatFailedItsCheckIsNotReadAgainUntilItChanges)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    record(a, ClipPayload::image(pngBytes()));
    poll(a);
    const QString assets = folder() + QStringLiteral("/Assets");
    const QString name = QDir(assets).entryList(QDir::Files).first();
    const auto tamper = [&](const QByteArray& tail) {
        QFile asset(assets + u'/' + name);
        ASSERT_TRUE(asset.open(QIODevice::WriteOnly | QIODevice::Truncate));
        asset.write(pngBytes() + tail);
    };
    tamper("tampered");
    poll(b);
    EXPECT_EQ(b.sync->assetReader().reads(), 1);
    // New copies here make every later tick merge again; the asset is not looked at again.
    for (int i = 0; i < 3; ++i) {
        record(b, ClipPayload::text(QStringLiteral("local %1").arg(i)));
        poll(b);
    }
    EXPECT_EQ(b.sync->assetReader().reads(), 1);
    EXPECT_FALSE(find(b, a.model->items().first()->uuid()));

    tamper("tampered again, and longer");
    poll(b);
    EXPECT_EQ(b.sync->assetReader().reads(), 2) << "a changed file is read again";
}

TEST_F(ClipboardSyncTest, ALinkedAssetsFolderIsRefusedAndNothingIsCopiedThroughIt)
{
    Device& a = device(QStringLiteral("A"));
    const QString outside = scratch.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    QDir().mkpath(folder());
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(folder() + QStringLiteral("/Assets")).constData()),
              0);
    record(a, ClipPayload::image(pngBytes()));
    record(a, ClipPayload::text(QStringLiteral("text")));
    poll(a);
    poll(a);
    EXPECT_TRUE(QDir(outside).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(a.model->items().size(), 2) << "the clipboard keeps its own copies";
    const QStringList warnings = syncLog();
    EXPECT_EQ(warnings.filter(QStringLiteral("is a link")).size(), 1) << "said once";
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/A.json")));
}

TEST_F(ClipboardSyncTest, AtRestABigHistoryWritesAndReadsNothing)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    for (int i = 0; i < 100; ++i)
        record(a, ClipPayload::text(QStringLiteral("text %1").arg(i)));
    for (int i = 0; i < 3; ++i)
        record(a, ClipPayload::image(pngBytes() + QByteArray(i + 1, char('a' + i))));
    for (int i = 0; i < 3; ++i) {
        poll(a);
        poll(b);
    }
    const auto file = SyncFileStamp::of(folder() + QStringLiteral("/A.json"));
    const int writes = a.sync->files().writes();
    const int reads = a.sync->files().peerReads();
    const int assetReads = b.sync->assetReader().reads();
    for (int i = 0; i < 5; ++i) {
        poll(a);
        poll(b);
    }
    EXPECT_EQ(SyncFileStamp::of(folder() + QStringLiteral("/A.json")), file);
    EXPECT_EQ(a.sync->files().writes(), writes);
    EXPECT_EQ(a.sync->files().peerReads(), reads);
    EXPECT_EQ(b.sync->assetReader().reads(), assetReads);

    record(a, ClipPayload::text(QStringLiteral("one more")));
    poll(a);
    EXPECT_EQ(a.sync->files().writes(), writes + 1) << "a change is written once";
    poll(b);
    EXPECT_TRUE(find(b, a.model->items().first()->uuid()));
}

TEST_F(ClipboardSyncTest, ARelaunchRewritesNothingPublishedAndStillPublishesANewCopy)
{
    Device& a = device(QStringLiteral("A"));
    Device& b = device(QStringLiteral("B"));
    record(a, ClipPayload::text(QStringLiteral("a text")));
    record(a, ClipPayload::image(pngBytes()));
    record(a, ClipPayload::richText("{\\rtf1 {\\b bold} words}", QStringLiteral("bold words")));
    poll(a);
    const QString file = folder() + QStringLiteral("/A.json");
    const QString assets = folder() + QStringLiteral("/Assets");
    const auto stamps = [&] {
        QMap<QString, std::optional<SyncFileStamp>> result;
        for (const QString& name : QDir(assets).entryList(QDir::Files))
            result.insert(name, SyncFileStamp::of(assets + u'/' + name));
        result.insert(file, SyncFileStamp::of(file));
        return result;
    };
    const auto published = stamps();
    ASSERT_EQ(published.size(), 3) << "two assets and the file";
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray content = read.readAll();
    read.close();

    relaunch(a);
    poll(a);
    EXPECT_EQ(stamps(), published);
    EXPECT_EQ(a.sync->files().writes(), 0);

    // What went from the folder is written again from the history, under the same names.
    for (const QString& name : QDir(assets).entryList(QDir::Files))
        QFile::remove(assets + u'/' + name);
    QFile::remove(file);
    relaunch(a);
    poll(a);
    EXPECT_EQ(stamps().keys(), published.keys());
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), content);
    read.close();

    // A file someone else changed meanwhile is put right, and so is a history that changed
    // while the sync did not run.
    {
        QFile other(file);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write(content.left(content.size() / 2));
    }
    relaunch(a);
    poll(a);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), content);
    read.close();
    a.sync.reset();
    record(a, ClipPayload::text(QStringLiteral("while the sync was off")));
    relaunch(a);
    poll(a);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_TRUE(read.readAll().contains("while the sync was off"));
    read.close();

    record(a, ClipPayload::text(QStringLiteral("one more")));
    const int writes = a.sync->files().writes();
    poll(a);
    EXPECT_EQ(a.sync->files().writes(), writes + 1);
    poll(b);
    ASSERT_TRUE(find(b, a.model->items().first()->uuid()));
    for (const auto& item : a.model->items()) {
        const auto arrived = find(b, item->uuid());
        ASSERT_TRUE(arrived) << item->text().toStdString();
        EXPECT_EQ(arrived->storedBytes(), item->storedBytes());
    }
}

TEST_F(ClipboardSyncTest, AHistoryNotReadWholePublishesTheSameFileAndTakesBackNothingItHolds)
{
    // More than opening reads: most records, two pictures among them, stay in the file.
    const int count = ClipboardStore::firstRows + 250;
    QList<ClipItemPtr> rows;
    QDateTime at = sim.clock->nowValue.addDays(-30);
    for (int i = 0; i < count; ++i) {
        auto item = i == 7 || i == 40 ? ClipItem::makeImage(pngBytes() + QByteArray(i, 'p'))
                                      : ClipItem::makeText(QStringLiteral("old copy %1").arg(i));
        at = at.addSecs(60);
        item->setCreatedAt(at);
        item->setStarred(true);
        rows << item;
    }
    QDir().mkpath(dataOf(QStringLiteral("A")));
    ClipboardStore::open(dataOf(QStringLiteral("A")) + QStringLiteral("/Clipboard.store"))
        ->insert(rows);

    Device& a = device(QStringLiteral("A"));
    ASSERT_FALSE(a.model->container().isRead());
    poll(a);
    EXPECT_FALSE(a.model->container().isRead()) << "publishing reads the file, not the history";
    const QString file = folder() + QStringLiteral("/A.json");
    const QString assets = folder() + QStringLiteral("/Assets");
    const auto contentOf = [](const QString& path) {
        QFile read(path);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    const QByteArray unread = contentOf(file);
    const QStringList unreadAssets = QDir(assets).entryList(QDir::Files);
    ASSERT_TRUE(unread.contains("old copy 0"));
    EXPECT_EQ(unreadAssets.size(), 2);

    relaunch(a);
    poll(a);
    EXPECT_EQ(a.sync->files().writes(), 0) << "nothing changed since";
    EXPECT_FALSE(a.model->container().isRead());

    // The same history read whole publishes the same file.
    QFile::remove(file);
    for (const QString& name : unreadAssets)
        QFile::remove(assets + u'/' + name);
    defaults().remove(ClipboardSync::lastPublicationKey);
    relaunch(a);
    a.model->container().finishReading();
    poll(a);
    EXPECT_EQ(contentOf(file), unread);
    EXPECT_EQ(QDir(assets).entryList(QDir::Files), unreadAssets);

    // A peer offering records this device holds only in its file brings no second copy.
    QList<ClipItemPtr> held;
    for (const int i : {3, 7, 12}) {
        auto copy = i == 7 ? ClipItem::makeImage(pngBytes() + QByteArray(i, 'p'))
                           : ClipItem::makeText(rows.at(i)->text());
        copy->setUuid(rows.at(i)->uuid());
        copy->setCreatedAt(rows.at(i)->createdAt());
        held << copy;
    }
    QDir().mkpath(dataOf(QStringLiteral("B")));
    ClipboardStore::open(dataOf(QStringLiteral("B")) + QStringLiteral("/Clipboard.store"))
        ->insert(held);
    Device& b = device(QStringLiteral("B"));
    poll(b);
    relaunch(a);
    ASSERT_FALSE(a.model->container().isRead());
    poll(a);
    poll(a);
    EXPECT_EQ(a.model->count(), count);
    const auto& items = a.model->items();
    QSet<QUuid> ids;
    for (const auto& item : items)
        ids.insert(item->uuid());
    EXPECT_EQ(ids.size(), count);
}

} // namespace
