#include "KavoDock/KavoDockDrag.h"
#include "KavoDock/KavoShareModel.h"
#include "KavoDock/KavoSharePromise.h"
#include "Platform/linux/files/InotifyFolderEvents.h"
#include "Platform/sim/SimFolderEvents.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"
#include "SyncFolderKit/SyncStorage.h"
#include "SyncFolderKit/TestContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString here = QStringLiteral("here.local");
const QString studio = QStringLiteral("studio.local");

// A share of two computers over one temporary sync folder: `model` is this computer's, `peer`
// writes what the other computer shares.
class KavoShareModelTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(temp.isValid());
        sim.paths->setRoot(temp.filePath(QStringLiteral("home")));
        container = std::make_shared<TestContainer>(temp.filePath(QStringLiteral("cloud")));
        SyncStorage::shared().setContainer(container);
        model = std::make_unique<KavoShareModel>(here);
    }
    void TearDown() override
    {
        KavoShareModel::waitForWorkForTesting();
        model.reset();
        QCoreApplication::processEvents();
        SyncStorage::shared().setContainer(nullptr);
        SimPlatformTest::TearDown();
    }

    QString root() const { return *SyncStorage::shared().directory(KavoShareModel::folderName); }
    QString itemFolder(const KavoShareRecord& r) const
    {
        return root() + QStringLiteral("/Items/") + KavoShareRecord::idString(r.id);
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = temp.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    KavoShareRecord peerShares(const QString& name, const QByteArray& bytes)
    {
        const auto added = KavoShareModel::defaultStore().addFile(file(name, bytes), studio);
        EXPECT_TRUE(std::holds_alternative<KavoShareRecord>(added));
        KavoShareRecord record = std::get<KavoShareRecord>(added);
        // The other computer confirms its own upload.
        KavoShareModel::defaultStore().confirmUploads(studio);
        record.uploaded = true;
        return record;
    }
    // Until no listing runs or waits to run.
    void settled()
    {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(waitFor([&] { return !model->isRefreshingForTesting(); }));
            QCoreApplication::processEvents();
        }
    }
    // One refresh, waited for.
    void refreshed()
    {
        ASSERT_TRUE(waitFor([&] { return !model->isRefreshingForTesting(); }));
        model->refresh();
        ASSERT_TRUE(waitFor([&] { return !model->isRefreshingForTesting(); }));
    }
    void added(const QList<KavoDockItem>& items)
    {
        model->add(items);
        ASSERT_TRUE(waitFor([&] { return model->sharing().isEmpty(); }));
        refreshed();
    }
    static KavoDockItem fileItem(const QString& path)
    {
        return KavoDockItem::file(QUrl::fromLocalFile(path), QDateTime::currentDateTime());
    }
    static KavoDockItem textItem(const QString& text)
    {
        return KavoDockItem::fromText(text, QDateTime::currentDateTime());
    }

    QTemporaryDir temp;
    std::shared_ptr<TestContainer> container;
    std::unique_ptr<KavoShareModel> model;
};

} // namespace

TEST_F(KavoShareModelTest, RefreshesOnlyWhileStarted)
{
    EXPECT_FALSE(model->isActive());
    const KavoShareRecord theirs = peerShares(QStringLiteral("notes.txt"), "notes");
    model->start();
    model->start();
    EXPECT_TRUE(model->isActive());
    EXPECT_TRUE(model->hasTimerForTesting());
    EXPECT_EQ(model->timerIntervalForTesting(), 5000);
    EXPECT_EQ(model->cleanUpsStartedForTesting(), 1);
    EXPECT_EQ(model->refreshesStartedForTesting(), 1);
    // A tick while the listing still runs is skipped, so slow reads never pile up.
    model->refresh();
    EXPECT_EQ(model->refreshesStartedForTesting(), 1);
    ASSERT_TRUE(waitFor([&] { return model->items().size() == 1; }));
    EXPECT_EQ(model->items().first(), theirs);
    settled();

    // An unchanged share tells nobody.
    QSignalSpy changes(model.get(), &KavoShareModel::changed);
    const int listed = model->refreshesStartedForTesting() + 1;
    refreshed();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(model->refreshesStartedForTesting(), listed);

    model->setMessage(QStringLiteral("kept"));
    model->stop();
    EXPECT_FALSE(model->isActive());
    EXPECT_FALSE(model->hasTimerForTesting());
    EXPECT_TRUE(model->items().isEmpty());
    EXPECT_EQ(model->message(), QStringLiteral("kept"));
    model->stop();
    EXPECT_EQ(model->refreshesStartedForTesting(), listed);

    model->start();
    EXPECT_EQ(model->cleanUpsStartedForTesting(), 2);
    ASSERT_TRUE(waitFor([&] { return model->items().size() == 1; }));
}

// At rest the share waits for its folder's change notices, listing only once a minute besides;
// a change told while a listing runs brings one more listing, which sees it.
TEST_F(KavoShareModelTest, FollowsItsFoldersChangesAndListsSeldomAtRest)
{
    const KavoShareRecord first = peerShares(QStringLiteral("notes.txt"), "notes");
    model->start();
    ASSERT_TRUE(waitFor([&] { return model->items().size() == 1; }));
    const QString items = root() + QStringLiteral("/Items");
    EXPECT_EQ(model->followedFoldersForTesting(), (QStringList{items, itemFolder(first)}));
    EXPECT_EQ(model->timerIntervalForTesting(), KavoShareModel::restingRefreshIntervalMilliseconds);

    // A peer's item is listed when its folder tells, without a tick.
    const KavoShareRecord second = peerShares(QStringLiteral("plan.pdf"), "plan");
    EXPECT_EQ(sim.folderEvents->deliver(items, {{KavoShareRecord::idString(second.id)}}), 1);
    EXPECT_TRUE(model->isRefreshingForTesting());
    ASSERT_TRUE(waitFor([&] { return model->items().size() == 2; }));
    ASSERT_TRUE(waitFor([&] { return model->followedFoldersForTesting().size() == 3; }));
    settled();

    // Told twice while a listing runs: one more listing, not two.
    const int before = model->refreshesStartedForTesting();
    model->refresh();
    sim.folderEvents->deliver(itemFolder(second), {{KavoShareStore::recordFileName}});
    sim.folderEvents->deliver(items, {{}, true});
    ASSERT_TRUE(waitFor([&] { return model->refreshesStartedForTesting() == before + 2; }));
    settled();
    EXPECT_EQ(model->refreshesStartedForTesting(), before + 2);

    // A folder that went is followed no more; stopping follows nothing.
    QDir(itemFolder(first)).removeRecursively();
    sim.folderEvents->deliver(items, {{KavoShareRecord::idString(first.id)}});
    ASSERT_TRUE(waitFor([&] { return model->items().size() == 1; }));
    EXPECT_EQ(model->followedFoldersForTesting(), (QStringList{items, itemFolder(second)}));
    model->stop();
    EXPECT_TRUE(model->followedFoldersForTesting().isEmpty());
    EXPECT_EQ(sim.folderEvents->liveWatches(), 0);
    const int stopped = model->refreshesStartedForTesting();
    sim.folderEvents->deliver(items, {{}, true});
    EXPECT_EQ(model->refreshesStartedForTesting(), stopped);
}

// Where its changes cannot be followed, or while this computer's own upload waits for the
// sync program (which tells nothing in the folder), the share lists every few seconds; where
// the notices see every change, nothing else at rest.
TEST_F(KavoShareModelTest, ListsOftenWhileItCannotFollowOrItsOwnUploadWaits)
{
    sim.folderEvents->refuses = true;
    model->start();
    ASSERT_TRUE(waitFor([&] { return !model->isRefreshingForTesting(); }));
    EXPECT_TRUE(model->followedFoldersForTesting().isEmpty());
    EXPECT_EQ(model->timerIntervalForTesting(), KavoShareModel::refreshIntervalMilliseconds);
    model->stop();

    sim.folderEvents->refuses = false;
    sim.folderEvents->everyChange = true;
    model->start();
    ASSERT_TRUE(waitFor([&] { return !model->isRefreshingForTesting(); }));
    EXPECT_EQ(model->timerIntervalForTesting(), 0);
    KavoShareRecord mine;
    mine.id = QUuid::createUuid();
    mine.kind = KavoShareRecord::Kind::file;
    mine.name = QStringLiteral("big.mov");
    mine.byteCount = 1000;
    mine.origin = here;
    ASSERT_TRUE(QDir().mkpath(itemFolder(mine)));
    QFile record(itemFolder(mine) + u'/' + KavoShareStore::recordFileName);
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write(mine.encoded());
    record.close();
    refreshed();
    ASSERT_EQ(model->items().size(), 1);
    EXPECT_FALSE(model->items().first().uploaded);
    EXPECT_EQ(model->timerIntervalForTesting(), KavoShareModel::refreshIntervalMilliseconds);
}

// On the real folder notices, a peer's share in the steps a sync program makes it (its folder,
// then its content, then its record) is listed without any tick of the timer.
TEST_F(KavoShareModelTest, APeersShareIsListedFromTheKernelsNoticesAlone)
{
    Platform::Services s;
    s.folderEvents = std::make_shared<Platform::linux_backend::InotifyFolderEvents>();
    Platform::install(std::move(s));
    model->start();
    ASSERT_TRUE(waitFor([&] { return !model->followedFoldersForTesting().isEmpty(); }));
    const int listings = model->refreshesStartedForTesting();

    KavoShareRecord theirs;
    theirs.id = QUuid::createUuid();
    theirs.kind = KavoShareRecord::Kind::file;
    theirs.name = QStringLiteral("plan.pdf");
    theirs.byteCount = 4;
    theirs.origin = studio;
    theirs.uploaded = true;
    ASSERT_TRUE(QDir().mkpath(itemFolder(theirs)));
    ASSERT_TRUE(waitFor([&] { return model->followedFoldersForTesting().size() == 2; }));
    QFile content(itemFolder(theirs) + QStringLiteral("/plan.pdf"));
    ASSERT_TRUE(content.open(QIODevice::WriteOnly));
    content.write("plan");
    content.close();
    QFile record(itemFolder(theirs) + u'/' + KavoShareStore::recordFileName);
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write(theirs.encoded());
    record.close();
    ASSERT_TRUE(waitFor([&] { return model->items().size() == 1; }));
    EXPECT_EQ(model->items().first().id, theirs.id);
    EXPECT_EQ(model->items().first().origin, studio);
    EXPECT_FALSE(model->isArriving(model->items().first()));
    EXPECT_GT(model->refreshesStartedForTesting(), listings);
    EXPECT_EQ(model->timerIntervalForTesting(), 0) << "a local folder's notices see everything";
}

TEST_F(KavoShareModelTest, StartingRemovesOnlyThisComputersOldUnfinishedShares)
{
    // Two unfinished folders, one begun here, one by the peer, both a day and a second old by
    // the platform's clock.
    const QString items = root() + QStringLiteral("/Items");
    const QDateTime old = sim.clock->nowValue.addSecs(-86401);
    QStringList folders;
    for (const QString& writer : {here, studio}) {
        const QString folder = items + u'/' + KavoShareRecord::idString(QUuid::createUuid());
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile marker(folder + u'/' + KavoShareStore::writerMarkerName);
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write(writer.toUtf8());
        marker.flush();
        ASSERT_TRUE(marker.setFileTime(old, QFileDevice::FileModificationTime));
        folders.append(folder);
    }
    model->start();
    KavoShareModel::waitForWorkForTesting();
    EXPECT_FALSE(QFileInfo::exists(folders.at(0)));
    EXPECT_TRUE(QFileInfo::exists(folders.at(1)));
}

TEST_F(KavoShareModelTest, SharingShowsNamesAtOnceAndListsWhatWasAdded)
{
    // While inactive, or given nothing, an add changes nothing, not even the message.
    model->setMessage(QStringLiteral("earlier"));
    model->add({textItem(QStringLiteral("hello"))});
    model->start();
    model->add({});
    EXPECT_TRUE(model->sharing().isEmpty());
    EXPECT_EQ(model->message(), QStringLiteral("earlier"));

    const QString a = file(QStringLiteral("plan.pdf"), "plan");
    const QString b = temp.filePath(QStringLiteral("b"));
    ASSERT_TRUE(QDir().mkpath(b));
    const QString twin = file(QStringLiteral("b/plan.pdf"), "other plan");
    // At no change is a shared item in neither list: the dock, which counts both, would
    // think it holds nothing and go away.
    int emptyChanges = 0;
    const auto watch = QObject::connect(model.get(), &KavoShareModel::changed, [&] {
        if (model->sharing().isEmpty() && model->items().isEmpty())
            ++emptyChanges;
    });
    model->add({fileItem(a), fileItem(twin), textItem(QStringLiteral("  ")),
                textItem(QStringLiteral("call back")), textItem(QString())});
    EXPECT_FALSE(model->message());
    EXPECT_EQ(model->sharing().count(QStringLiteral("plan.pdf")), 2);
    EXPECT_EQ(model->sharing().size(), 5);
    ASSERT_TRUE(waitFor([&] { return model->sharing().isEmpty(); }));
    QObject::disconnect(watch);
    EXPECT_EQ(emptyChanges, 0);
    EXPECT_EQ(model->items().size(), 4);
    refreshed();

    QStringList names;
    for (const KavoShareRecord& r : model->items())
        names.append(r.kind == KavoDockKind::text ? *r.text : r.name);
    names.sort();
    // The empty text made nothing and failed nothing; a blank one is a text like any other.
    EXPECT_EQ(names, (QStringList{"  ", "call back", "plan.pdf", "plan.pdf"}));
    EXPECT_FALSE(model->message());
    // Finished uploads are confirmed by the refresh that follows the add.
    refreshed();
    for (const KavoShareRecord& r : model->items())
        EXPECT_TRUE(r.uploaded) << r.name.toStdString();
}

TEST_F(KavoShareModelTest, AFailedAddNamesTheItemOrCountsThem)
{
    const QString tail =
        QStringLiteral(" couldn't be added to Kavo Share. Make sure the sync folder is available "
                       "and try again.");
    struct Case {
        const char* label;
        QList<KavoDockItem> items;
        bool available;
        QString message;
    };
    const QString missing = temp.filePath(QStringLiteral("gone.pdf"));
    const Case cases[] = {
        {"one missing file",
         {fileItem(missing), textItem(QStringLiteral("fine"))},
         true,
         QStringLiteral("\u201Cgone.pdf\u201D") + tail},
        {"a folder and two missing files",
         {fileItem(temp.path()), fileItem(missing), fileItem(missing)},
         true,
         QStringLiteral("3 items") + tail},
        {"no sync folder",
         {textItem(QStringLiteral("hi"))},
         false,
         QStringLiteral("\u201Chi\u201D") + tail},
    };
    model->start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        container->available = c.available;
        added(c.items);
        EXPECT_EQ(model->message(), c.message);
    }
    EXPECT_EQ(sim.log->messages(KavoShareModel::logCategory)
                  .count(QStringLiteral("share failed: the content could not be copied")),
              3 + 1); // the folder is refused like a failed copy
}

TEST_F(KavoShareModelTest, AFullStorageHoldsUploadsAndSetsWaitingForSpace)
{
    model->start();
    // The first listing is over before the item below exists, so none confirms it early.
    KavoShareModel::waitForWorkForTesting();
    // Shared here, not yet confirmed: the storage refuses its content file for lack of space,
    // the refusal wrapped in the error of the upload that failed.
    const auto added = model->store().addFile(file(QStringLiteral("big.mov"), "big"), here);
    const KavoShareRecord big = std::get<KavoShareRecord>(added);
    const QString content = itemFolder(big) + QStringLiteral("/big.mov");
    const SyncError quota{SyncError::cocoaErrorDomain,
                          SyncError::ubiquitousFileNotUploadedDueToQuota, nullptr};
    container->errors.insert(content, SyncError{QStringLiteral("UploadErrorDomain"), 7,
                                                std::make_shared<const SyncError>(quota)});
    refreshed();
    EXPECT_TRUE(model->waitingForSpace());
    ASSERT_EQ(model->items().size(), 1);
    EXPECT_FALSE(model->items().first().uploaded);
    EXPECT_EQ(model->store().pendingUploadFiles(here), QStringList{content});

    // Another error holds the upload too, but is no full storage.
    container->errors.insert(content, SyncError{SyncError::cocoaErrorDomain, 4355, nullptr});
    refreshed();
    EXPECT_FALSE(model->waitingForSpace());
    EXPECT_FALSE(model->items().first().uploaded);

    container->errors.clear();
    refreshed();
    EXPECT_FALSE(model->waitingForSpace());
    EXPECT_TRUE(model->items().first().uploaded);
    EXPECT_TRUE(model->store().pendingUploadFiles(here).isEmpty());
}

TEST_F(KavoShareModelTest, ATakeRemovesTheItemOnlyOnceDroppedAndDelivered)
{
    enum class Tamper { none, grow, remove };
    const QString name = QStringLiteral("photo.jpeg");
    const QString quoted = QStringLiteral("\u201Cphoto.jpeg\u201D");
    struct Case {
        const char* label;
        bool deliveryFirst;
        bool removeOnDrop;
        Tamper tamper;
        bool stays;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"dropped, then delivered", false, true, Tamper::none, false, std::nullopt},
        {"delivered, then dropped", true, true, Tamper::none, false, std::nullopt},
        {"kept, then delivered", false, false, Tamper::none, true, std::nullopt},
        {"delivered, then kept", true, false, Tamper::none, true, std::nullopt},
        {"dropped, then the copy has the wrong size", false, true, Tamper::grow, true,
         quoted + QStringLiteral(" couldn't be downloaded. Check your connection and try again "
                                 "\u2014 it's still in Kavo Share.")},
        {"taken elsewhere, then dropped", true, true, Tamper::remove, false,
         quoted + QStringLiteral(" was already taken on another computer.")},
    };
    model->start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        model->setMessage(std::nullopt);
        const KavoShareRecord record = peerShares(name, "jpeg bytes");
        refreshed();
        ASSERT_TRUE(model->items().contains(record));
        if (c.tamper == Tamper::grow) {
            QFile content(itemFolder(record) + u'/' + name);
            ASSERT_TRUE(content.open(QIODevice::Append));
            content.write("!");
        } else if (c.tamper == Tamper::remove) {
            ASSERT_TRUE(QDir(itemFolder(record)).removeRecursively());
        }
        const auto writer = model->pasteboardWriter(record);
        ASSERT_TRUE(writer && writer->promisedFile);
        const auto deliver = [&] {
            const std::optional<QUrl> url = writer->promisedFile();
            EXPECT_EQ(url.has_value(), c.tamper == Tamper::none);
            QCoreApplication::processEvents(); // the report arrives on the next turn
        };
        if (c.deliveryFirst) {
            deliver();
            model->dragEnded({record}, c.removeOnDrop);
        } else {
            model->dragEnded({record}, c.removeOnDrop);
            deliver();
        }
        KavoShareModel::waitForWorkForTesting();
        EXPECT_EQ(model->items().contains(record), c.stays);
        EXPECT_EQ(QFileInfo::exists(itemFolder(record)), c.stays);
        EXPECT_EQ(model->message(), c.message);
        model->remove({record.id});
    }
}

TEST_F(KavoShareModelTest, ADraggedFileReachesTheReceiverWithTheSameBytes)
{
    const QByteArray bytes("quarterly numbers\n");
    model->start();
    const KavoShareRecord record = peerShares(QStringLiteral("Report one.txt"), bytes);
    refreshed();
    // Copies handed out before: the one older than a day is tidied away by the next drag.
    const QString outFolder = KavoShareModel::copyOutFolder();
    ASSERT_TRUE(QDir().mkpath(outFolder));
    const auto plant = [&](const QString& name, qint64 age) {
        QFile f(outFolder + u'/' + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(
            f.setFileTime(sim.clock->nowValue.addSecs(-age), QFileDevice::FileModificationTime));
        return f.fileName();
    };
    const QString stale = plant(QStringLiteral("stale.bin"), 86401);
    const QString recent = plant(QStringLiteral("recent.bin"), 86000);
    const auto writer = model->pasteboardWriter(record);
    ASSERT_TRUE(writer);
    std::unique_ptr<QMimeData> data(KavoDockPasteboard::mimeData({*writer}));
    EXPECT_TRUE(data->hasUrls());
    const QList<QUrl> urls = data->urls();
    ASSERT_EQ(urls.size(), 1);
    const QFileInfo delivered(urls.first().toLocalFile());
    EXPECT_EQ(delivered.fileName(), QStringLiteral("Report one.txt"));
    QFile copy(delivered.filePath());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), bytes);
    // In the user's own cache, which nobody else reads.
    const QFileInfo out(KavoShareModel::copyOutFolder());
    EXPECT_EQ(out.filePath(), sim.paths->cacheHome() + QStringLiteral("/") +
                                  sim.bundle->identifierValue.value_or("com.varnoli.tolvane") +
                                  QStringLiteral("/KavoShareOut"));
    EXPECT_EQ(out.permissions() & 0x0077, 0);
    EXPECT_EQ(QFileInfo(delivered.path()).permissions() & 0x0077, 0);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(recent));
    // The share is untouched by a copy out.
    EXPECT_TRUE(QFileInfo::exists(itemFolder(record) + QStringLiteral("/Report one.txt")));
}

TEST_F(KavoShareModelTest, AReceiverThatNamesAPlaceGetsTheFileThereAndATakeEndsWithIt)
{
    const QByteArray bytes("minutes of the meeting\n");
    model->start();
    const KavoShareRecord record = peerShares(QStringLiteral("Minutes.txt"), bytes);
    const KavoShareRecord other = peerShares(QStringLiteral("Other.txt"), "other");
    refreshed();
    const auto writer = model->pasteboardWriter(record);
    ASSERT_TRUE(writer);
    {
        // A drag of several files offers their list alone: one file a drag can be promised.
        const auto second = model->pasteboardWriter(other);
        ASSERT_TRUE(second);
        std::unique_ptr<QMimeData> both(KavoDockPasteboard::mimeData({*writer, *second}));
        EXPECT_FALSE(sim.filePromises->offeredName.has_value());
        EXPECT_FALSE(both->hasFormat(QStringLiteral("XdndDirectSave0")));
    }
    std::unique_ptr<QMimeData> data(KavoDockPasteboard::mimeData({*writer}));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("XdndDirectSave0")));
    EXPECT_TRUE(data->formats().contains(QStringLiteral("text/uri-list")));
    ASSERT_EQ(sim.filePromises->offeredName, QStringLiteral("Minutes.txt"));
    // Nothing is copied out before a receiver asks.
    EXPECT_TRUE(QDir(KavoShareModel::copyOutFolder())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());

    const QString there = temp.filePath(QStringLiteral("Saved minutes.txt"));
    std::optional<bool> written;
    sim.filePromises->offeredSave(there, [&written](bool ok) { written = ok; });
    model->dragEnded({record}, true);
    ASSERT_TRUE(waitFor([&written] { return written.has_value(); }));
    EXPECT_TRUE(*written);
    QFile saved(there);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
    KavoShareModel::waitForWorkForTesting();
    EXPECT_FALSE(model->items().contains(record));
    EXPECT_TRUE(QDir(KavoShareModel::copyOutFolder())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
    data.reset();
    EXPECT_FALSE(sim.filePromises->offeredName.has_value());
}

TEST_F(KavoShareModelTest, OnlyFinishedItemsCanBeDraggedOutAndTextsGoAsText)
{
    model->start();
    KavoShareModel::waitForWorkForTesting();
    const KavoShareRecord arriving = peerShares(QStringLiteral("late.bin"), "twelve bytes");
    // The folder-sync tool carried the record before the whole content.
    ASSERT_TRUE(QFile::resize(itemFolder(arriving) + QStringLiteral("/late.bin"), 3));
    const auto uploading = model->store().addFile(file(QStringLiteral("mine.bin"), "mine"), here);
    container->errors.insert(itemFolder(std::get<KavoShareRecord>(uploading)) +
                                 QStringLiteral("/mine.bin"),
                             SyncError{QStringLiteral("Busy"), 1, nullptr});
    const auto text = model->store().addText(QStringLiteral("call back"), studio);
    refreshed();
    ASSERT_EQ(model->items().size(), 3);
    for (const KavoShareRecord& r : model->items()) {
        SCOPED_TRACE(r.name.toStdString());
        const auto writer = model->pasteboardWriter(r);
        if (r.kind == KavoDockKind::text) {
            ASSERT_TRUE(writer);
            EXPECT_EQ(writer->text, QStringLiteral("call back"));
            EXPECT_FALSE(writer->promisedFile);
        } else {
            EXPECT_FALSE(writer);
            EXPECT_EQ(model->isArriving(r), r.id == arriving.id);
        }
    }
    EXPECT_EQ(model->pendingTakesForTesting(), 0);

    // A text leaves with a drop that takes it, and stays with one that keeps it.
    const KavoShareRecord shared = std::get<KavoShareRecord>(text);
    model->dragEnded({shared}, false);
    EXPECT_TRUE(model->items().contains(shared));
    model->dragEnded({shared}, true);
    EXPECT_FALSE(model->items().contains(shared));
    KavoShareModel::waitForWorkForTesting();
    EXPECT_FALSE(QFileInfo::exists(itemFolder(shared)));
}

TEST_F(KavoShareModelTest, UntrustedFoldersAreSkippedAndToldOnce)
{
    const QString items = root() + QStringLiteral("/Items");
    ASSERT_TRUE(QDir().mkpath(items));
    const QString elsewhere = temp.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(
        QFile::link(elsewhere, items + u'/' + KavoShareRecord::idString(QUuid::createUuid())));
    const QString huge = items + u'/' + KavoShareRecord::idString(QUuid::createUuid());
    ASSERT_TRUE(QDir().mkpath(huge));
    QFile record(huge + QStringLiteral("/item.json"));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write(QByteArray(2 * 1024 * 1024, ' '));
    record.close();
    const KavoShareRecord fine = peerShares(QStringLiteral("fine.txt"), "fine");
    // An origin is only shown: one that would start a log line of its own is not let.
    const auto forged =
        KavoShareModel::defaultStore().addText(QStringLiteral("hi"), QStringLiteral("x\nPASS"));

    model->start();
    refreshed();
    refreshed();
    EXPECT_EQ(model->items().size(), 2);
    EXPECT_TRUE(model->items().contains(fine));
    EXPECT_TRUE(model->items().contains(std::get<KavoShareRecord>(forged)));
    const QStringList lines = sim.log->messages(KavoShareModel::logCategory);
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^skipped "))).size(), 2)
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(
        lines.filter(QStringLiteral("listed file \u201Cfine.txt\u201D from studio.local")).size(),
        1);
    EXPECT_EQ(lines.filter(QStringLiteral("from x?PASS")).size(), 1);
    EXPECT_TRUE(lines.filter(QStringLiteral("\n")).isEmpty());
}

TEST_F(KavoShareModelTest, AListingBegunBeforeARemovalNeverBringsTheItemBack)
{
    const KavoShareRecord record = peerShares(QStringLiteral("taken.txt"), "taken");
    model->start();
    ASSERT_TRUE(waitFor([&] { return model->items().contains(record); }));
    // A refresh lists the item, and its result waits on the main thread while the item is
    // removed and its folder deleted.
    model->refresh();
    KavoShareModel::waitForWorkForTesting();
    model->remove({record.id});
    KavoShareModel::waitForWorkForTesting();
    ASSERT_FALSE(QFileInfo::exists(itemFolder(record)));
    ASSERT_TRUE(waitFor([&] { return !model->isRefreshingForTesting(); }));
    EXPECT_FALSE(model->items().contains(record));
    refreshed();
    EXPECT_TRUE(model->items().isEmpty());
}

TEST_F(KavoShareModelTest, TheFirstShareThatNoSyncProgramCarriesSaysSoOnce)
{
    model->start();
    // Carried: a share says nothing.
    model->setFolderStatus(true, root());
    added({textItem(QStringLiteral("carried"))});
    EXPECT_FALSE(model->message());

    model->setFolderStatus(false, QStringLiteral("/home/ann/.local/share/Tolvane/Sync"));
    added({textItem(QStringLiteral("first"))});
    ASSERT_TRUE(model->message());
    EXPECT_EQ(*model->message(), KavoShareModel::uncarriedNotice(
                                     QStringLiteral("/home/ann/.local/share/Tolvane/Sync")));
    EXPECT_TRUE(model->message()->contains(QStringLiteral("/home/ann/.local/share/Tolvane/Sync")));

    // Once only, also for a model of a later run.
    added({textItem(QStringLiteral("second"))});
    EXPECT_FALSE(model->message());
    KavoShareModel later(here);
    later.setFolderStatus(false, root());
    later.start();
    later.add({textItem(QStringLiteral("third"))});
    ASSERT_TRUE(waitFor([&] { return later.sharing().isEmpty(); }));
    EXPECT_FALSE(later.message());
    KavoShareModel::waitForWorkForTesting();
}
