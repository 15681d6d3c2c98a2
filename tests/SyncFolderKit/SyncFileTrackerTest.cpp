#include "SyncFolderKit/TestContainer.h"

#include "App/PlatformSyncContainer.h"
#include "Platform/linux/files/FolderCloudContainer.h"
#include "Platform/sim/Simulations.h"
#include "SyncFolderKit/SyncFileTracker.h"
#include "SyncFolderKit/SyncHealth.h"
#include "SyncFolderKit/SyncRecordIds.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class SyncFileTrackerTest : public SyncFolderTest {
protected:
    void TearDown() override
    {
        SyncFiles::failWritesForTesting(0);
        SyncFolderTest::TearDown();
    }
    QString own() { return folder(QStringLiteral("KavoListSync")) + QStringLiteral("/me.json"); }
    QString peer(const QString& name)
    {
        return folder(QStringLiteral("KavoListSync")) + u'/' + name + QStringLiteral(".json");
    }
    // Replaces a peer's file the way its writer does: a new file renamed over the old one.
    void replace(const QString& path, const QByteArray& bytes)
    {
        write(path + QStringLiteral(".new"), bytes);
        ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".new")).constData(),
                           QFile::encodeName(path).constData()),
                  0);
    }
    // Rewrites a peer's file in place, keeping its size and inode.
    void rewriteInPlace(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        // A coarse file-system clock could leave the time as it was; the test moves it on.
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        const struct timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec + 1, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
};

TEST_F(SyncFileTrackerTest, PublishesOnlyContentThatDiffersFromWhatItWroteAndIsStillThere)
{
    SyncFileTracker tracker;
    struct Case {
        const char* step;
        std::function<void()> before;
        QByteArray bytes;
        SyncPublishOutcome expected;
    };
    const Case cases[] = {
        {"first publish", [] {}, "one", SyncPublishOutcome::written},
        {"same bytes again", [] {}, "one", SyncPublishOutcome::unchanged},
        {"other bytes", [] {}, "two", SyncPublishOutcome::written},
        {"same bytes after the file was removed", [this] { QFile::remove(own()); }, "two",
         SyncPublishOutcome::written},
        {"same bytes after someone replaced the file", [this] { replace(own(), "else"); }, "two",
         SyncPublishOutcome::written},
        {"and at rest again", [] {}, "two", SyncPublishOutcome::unchanged},
    };
    int writes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.before();
        const auto before = SyncFileStamp::of(own());
        EXPECT_EQ(tracker.publish(c.bytes, own()), c.expected);
        EXPECT_EQ(contents(own()), c.bytes);
        if (c.expected == SyncPublishOutcome::written)
            ++writes;
        else
            EXPECT_EQ(SyncFileStamp::of(own()), before) << "not touched at all";
        EXPECT_EQ(tracker.writes(), writes);
    }
}

TEST_F(SyncFileTrackerTest, ReadsAPeerOnlyWhenItsFileChanged)
{
    SyncFileTracker tracker;
    const QString folder = this->folder(QStringLiteral("KavoListSync"));
    write(peer(QStringLiteral("alpha")), "a1");
    write(peer(QStringLiteral("beta")), "b1");
    write(own(), "mine");
    struct Case {
        const char* step;
        std::function<void()> change;
        QMap<QString, QByteArray> read;
        QStringList gone;
    };
    const Case cases[] = {
        {"the first pass reads everyone but this device",
         [] {},
         {{"alpha", "a1"}, {"beta", "b1"}},
         {}},
        {"nothing changed", [] {}, {}, {}},
        {"one replaced by its writer",
         [this] { replace(peer(QStringLiteral("alpha")), "a2"); },
         {{"alpha", "a2"}},
         {}},
        {"one rewritten in place at the same size",
         [this] { rewriteInPlace(peer(QStringLiteral("beta")), "b2"); },
         {{"beta", "b2"}},
         {}},
        {"this device's own file changed", [this] { replace(own(), "mine too"); }, {}, {}},
        {"one removed", [this] { QFile::remove(peer(QStringLiteral("beta"))); }, {}, {"beta"}},
        {"a new one",
         [this] { write(peer(QStringLiteral("gamma")), "g1"); },
         {{"gamma", "g1"}},
         {}},
        {"at rest again", [] {}, {}, {}},
    };
    int reads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.change();
        const auto pass =
            tracker.readChangedOtherDevices(folder, QStringLiteral("me"), QStringLiteral("json"));
        EXPECT_EQ(pass.read, c.read);
        EXPECT_EQ(pass.gone, c.gone);
        EXPECT_EQ(pass.changed(), !c.read.isEmpty() || !c.gone.isEmpty());
        reads += int(c.read.size());
        EXPECT_EQ(tracker.peerReads(), reads) << "no file read that did not change";
    }
}

TEST_F(SyncFileTrackerTest, AFullDiskFailsThePublishKeepsTheFileAndIsToldToTheContainer)
{
    SyncFileTracker tracker;
    ASSERT_EQ(tracker.publish("saved", own()), SyncPublishOutcome::written);
    for (int error : {ENOSPC, EDQUOT}) {
        SCOPED_TRACE(error);
        SyncFiles::failWritesForTesting(error);
        EXPECT_EQ(tracker.publish("newer", own()), SyncPublishOutcome::storageFull);
        EXPECT_EQ(contents(own()), QByteArray("saved")) << "what was saved stays";
        ASSERT_FALSE(container->writeResultsSeen().isEmpty());
        EXPECT_EQ(container->writeResultsSeen().last(), std::pair(own(), error));
    }
    SyncFiles::failWritesForTesting(EIO);
    EXPECT_EQ(tracker.publish("newer", own()), SyncPublishOutcome::failed);

    // Not remembered as written: once there is room the same bytes go out.
    SyncFiles::failWritesForTesting(0);
    EXPECT_EQ(tracker.publish("newer", own()), SyncPublishOutcome::written);
    EXPECT_EQ(contents(own()), QByteArray("newer"));
    EXPECT_EQ(container->writeResultsSeen().last(), std::pair(own(), 0));
}

TEST_F(SyncFileTrackerTest, TheFolderContainerReportsAFullDiskAsStorageFullUntilAWriteLands)
{
    auto sim = Platform::sim::installSimulations();
    sim.paths->setRoot(temp.path());
    sim.process->environment.insert(QStringLiteral("TOLVANE_CLOUD_ROOT"),
                                    temp.filePath(QStringLiteral("cloud")));
    auto folderContainer = std::make_shared<Platform::linux_backend::FolderCloudContainer>();
    SyncStorage::shared().setContainer(std::make_shared<PlatformSyncContainer>(folderContainer));
    const auto kavoFolder = SyncStorage::shared().directory(QStringLiteral("KavoListSync"));
    ASSERT_TRUE(kavoFolder);
    const QString mine = *kavoFolder + QStringLiteral("/me.json");
    SyncFileTracker tracker;

    // The very first write fails: the file is not there, its error is.
    SyncFiles::failWritesForTesting(ENOSPC);
    EXPECT_EQ(tracker.publish("x", mine), SyncPublishOutcome::storageFull);
    EXPECT_FALSE(QFileInfo::exists(mine));
    const QStringList files = SyncHealth::ownFiles(QStringLiteral("me"), SyncStorage::shared());
    EXPECT_EQ(files, QStringList{mine});
    EXPECT_TRUE(SyncHealth::isICloudFull(files));
    const auto error = folderContainer->uploadingError(mine);
    ASSERT_TRUE(error && error->underlying);
    EXPECT_EQ(error->underlying->code, ENOSPC);

    SyncFiles::failWritesForTesting(EIO);
    EXPECT_EQ(tracker.publish("x", mine), SyncPublishOutcome::failed);
    EXPECT_FALSE(SyncHealth::isICloudFull(files)) << "another failure is not a full disk";

    SyncFiles::failWritesForTesting(EDQUOT);
    tracker.publish("x", mine);
    EXPECT_TRUE(SyncHealth::isICloudFull(files));
    SyncFiles::failWritesForTesting(0);
    EXPECT_EQ(tracker.publish("x", mine), SyncPublishOutcome::written);
    EXPECT_FALSE(SyncHealth::isICloudFull(
        SyncHealth::ownFiles(QStringLiteral("me"), SyncStorage::shared())));
    SyncStorage::shared().setContainer(container);
    Platform::uninstall();
}

TEST_F(SyncFileTrackerTest, ALinkedFeatureFolderIsRefusedAndNothingIsWrittenThroughIt)
{
    const QString documents = *SyncStorage::shared().root();
    QDir().mkpath(documents);
    const QString outside = temp.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    ASSERT_EQ(
        ::symlink(QFile::encodeName(outside).constData(),
                  QFile::encodeName(documents + QStringLiteral("/ClipboardSync")).constData()),
        0);
    write(documents + QStringLiteral("/WorldClockSync"), "a file, not a folder");
    struct Case {
        const char* name;
        QString folder;
        const char* reason;
    };
    const Case cases[] = {
        {"a link to a folder", QStringLiteral("ClipboardSync"), "it is a link"},
        {"a file in a folder's place", QStringLiteral("WorldClockSync"), "it is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString refusal;
        EXPECT_FALSE(SyncStorage::shared().directory(c.folder, &refusal));
        EXPECT_TRUE(refusal.contains(QLatin1String(c.reason))) << refusal.toStdString();
    }
    // A link inside a real folder, as the clipboard's "Assets" might be.
    const auto kavo = SyncStorage::shared().directory(QStringLiteral("KavoListSync"));
    ASSERT_TRUE(kavo);
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(),
                        QFile::encodeName(*kavo + QStringLiteral("/Assets")).constData()),
              0);
    QString refusal;
    EXPECT_FALSE(SyncStorage::subdirectory(*kavo, QStringLiteral("Assets"), &refusal));
    EXPECT_TRUE(refusal.contains(QLatin1String("link")));
    EXPECT_TRUE(SyncStorage::subdirectory(*kavo, QStringLiteral("Fresh")))
        << "a missing folder is made";
    EXPECT_TRUE(entries(outside).isEmpty());
}

TEST(SyncStampsTest, APeerStampFarAheadIsTakenAsNow)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    struct Case {
        const char* name;
        QDateTime stamp;
        QDateTime expected;
    };
    const Case cases[] = {
        {"in the past", now.addDays(-3), now.addDays(-3)},
        {"a little ahead", now.addSecs(3600), now.addSecs(3600)},
        {"exactly the skew ahead", now.addSecs(SyncStamps::allowedSkewSeconds),
         now.addSecs(SyncStamps::allowedSkewSeconds)},
        {"beyond the skew", now.addSecs(SyncStamps::allowedSkewSeconds + 1), now},
        {"years ahead", now.addYears(20), now},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SyncStamps::bounded(c.stamp, now), c.expected);
    }
}

} // namespace

// A peer's file whose name is not UTF-8 is in no listing: the pass counts it, and the count is
// fresh (to be said) only with the pass that changed it.
TEST(SyncFileTrackerMisnamed, APeersFileNamedOutsideUtf8IsCountedAndSaidOncePerChange)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const auto make = [&](const QByteArray& name) {
        FILE* file = std::fopen((folder + name).constData(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("{}", file);
        std::fclose(file);
    };
    make("Laptop.json");
    make("Caf\xe9.json");
    SyncFileTracker tracker;
    SkippedInPeers skipped;
    const auto pass = [&] {
        const auto read = tracker.readChangedOtherDevices(dir.path(), QStringLiteral("Desk"),
                                                          QStringLiteral("json"));
        skipped.takeMisnamed(read.misnamed);
        return read;
    };
    EXPECT_EQ(pass().read.keys(), QStringList{"Laptop"});
    EXPECT_EQ(skipped.freshMisnamed, 1);
    pass();
    EXPECT_EQ(skipped.freshMisnamed, 0) << "said once";
    make("\xff\xfe.json");
    pass();
    EXPECT_EQ(skipped.freshMisnamed, 2);
    EXPECT_EQ(SkippedInPeers::misnamedLine(QStringLiteral("snippet"), dir.path(), 2),
              QStringLiteral("The snippet sync folder %1 holds 2 files whose names are not "
                             "UTF-8; they can't be read")
                  .arg(dir.path()));
}
