#include "FilesTestSupport.h"

#include "Files/FolderIndex.h"
#include "Platform/FolderEvents.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Status = FolderIndex::Status;

// File facts that can hold one read back: when `status` of the gated path has been read, it
// waits for `release` before answering what it read, as a slow disk would.
class GatedMetadata final : public Platform::linux_backend::StatxFileMetadata {
public:
    std::variant<Platform::FileStatus, int> status(const QString& path) const override
    {
        auto result = StatxFileMetadata::status(path);
        if (armed.load() && path == gatedPath) {
            armed = false;
            reached.release();
            released.acquire();
        }
        return result;
    }
    void arm(const QString& path)
    {
        gatedPath = path;
        armed = true;
    }
    void release() { released.release(); }

    QString gatedPath;
    mutable std::atomic<bool> armed{false};
    mutable QSemaphore reached;
    mutable QSemaphore released;
};

// How many inotify instances this process holds open.
int inotifyInstances()
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const auto n =
            ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
        if (n > 0 && std::string_view(target, size_t(n)) == "anon_inode:inotify")
            ++count;
    }
    return count;
}

class FolderIndexTest : public FilesTest {
protected:
    void SetUp() override
    {
        FilesTest::SetUp();
        useRealFolderEvents();
        gated = std::make_shared<GatedMetadata>();
        Platform::Services s;
        s.fileMetadata = gated;
        Platform::install(std::move(s));
        root = folder(QStringLiteral("Desktop"));
    }
    void TearDown() override
    {
        index.reset();
        gated->release(); // a read still held by a failed test
        // Background reads own copies of what they need; let them end before the next test.
        FolderIndex::waitForBackgroundWorkForTesting();
        FilesTest::TearDown();
    }

    FolderIndex& make(QList<FileCategory> categories = FileSource::everything(),
                      const QString& at = {})
    {
        index = std::make_unique<FolderIndex>(FileSource{
            QStringLiteral("Desktop"), QUrl::fromLocalFile(at.isEmpty() ? root : at), categories});
        return *index;
    }
    // Starts the index and waits for its first listing to apply.
    FolderIndex& started(QList<FileCategory> categories = FileSource::everything())
    {
        auto& i = make(categories);
        i.start();
        EXPECT_TRUE(waitFor([&i] { return i.fullScans() == 1; }));
        return i;
    }
    QString inRoot(const QString& name) const { return root + u'/' + name; }
    // Makes a file elsewhere and renames it into the folder: one event, whatever its size.
    void moveIn(const QString& name)
    {
        const auto staged = write(QStringLiteral("staging/") + name);
        ASSERT_TRUE(QFile::rename(staged, inRoot(name)));
    }
    QString add(const QString& name, const QByteArray& bytes = "x")
    {
        return write(QStringLiteral("Desktop/") + name, bytes);
    }

    std::shared_ptr<GatedMetadata> gated;
    std::unique_ptr<FolderIndex> index;
    QString root;
};

// Painting waits on Qt's global pool; a listing queued there would stall behind (and stall)
// whatever holds it. Here its only thread is held for the whole test.
TEST_F(FolderIndexTest, ListingsAndMergesNeverWaitOnQtsGlobalPool)
{
    QThreadPool& global = *QThreadPool::globalInstance();
    const int threads = global.maxThreadCount();
    global.setMaxThreadCount(1);
    QSemaphore held;
    global.start([&held] { held.acquire(); });
    add(QStringLiteral("a.txt"));
    auto& i = started();
    EXPECT_EQ(i.status(), Status::ready);
    EXPECT_EQ(i.entries().size(), 1);
    add(QStringLiteral("b.txt"));
    EXPECT_TRUE(waitFor([&i] { return i.entries().size() == 2; }));
    held.release();
    global.waitForDone();
    global.setMaxThreadCount(threads);
}

TEST_F(FolderIndexTest, MissingFolderEndsMissingAfterLoading)
{
    auto& i = make(FileSource::everything(), path(QStringLiteral("nowhere")));
    EXPECT_EQ(i.status(), Status::idle);
    QList<Status> seen;
    QObject::connect(&i, &FolderIndex::changed, [&] { seen << i.status(); });
    i.start();
    ASSERT_TRUE(waitFor([&] { return i.fullScans() == 1; }));
    EXPECT_EQ(seen, (QList<Status>{Status::loading, Status::missing}));
    EXPECT_TRUE(i.entries().isEmpty());
    EXPECT_FALSE(i.isMonitoring()); // nothing there to follow
}

TEST_F(FolderIndexTest, ListingErrorsGiveMissingOrDenied)
{
    // The tests run as root, who may read every folder: the refusal is injected.
    struct Case {
        int error;
        Status expected;
    };
    const Case cases[] = {{EACCES, Status::denied},
                          {EPERM, Status::denied},
                          {EIO, Status::denied},
                          {ENOENT, Status::missing},
                          {ENOTDIR, Status::missing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        auto refusing = std::make_shared<Platform::sim::SimFileMetadata>();
        refusing->setListError(c.error);
        Platform::Services s;
        s.fileMetadata = refusing;
        Platform::install(std::move(s));
        add(QStringLiteral("a.txt"));
        auto& i = make();
        i.rescan();
        ASSERT_TRUE(waitFor([&] { return i.fullScans() == 1; }));
        EXPECT_EQ(i.status(), c.expected);
        EXPECT_TRUE(i.entries().isEmpty());
    }
}

TEST_F(FolderIndexTest, NewFileIsMergedAtItsPlace)
{
    add(QStringLiteral("older.txt"));
    auto& i = started();
    ASSERT_EQ(i.status(), Status::ready);
    ASSERT_TRUE(i.isMonitoring());
    add(QStringLiteral("newer.pdf"), "%PDF-1.4\n");
    ASSERT_TRUE(waitFor([&] { return i.entries().size() == 2; }));
    EXPECT_EQ(i.fullScans(), 1);
    EXPECT_GE(i.incrementalUpdates(), 1);
    EXPECT_EQ(names(i.entries()).first(), QStringLiteral("newer.pdf"));
    EXPECT_EQ(i.count(FileCategory::pdfs), 1);
    EXPECT_EQ(names(i.entries(FileCategory::documents)), QStringList{QStringLiteral("older.txt")});
}

TEST_F(FolderIndexTest, RenameAndDeleteReplaceAndRemove)
{
    add(QStringLiteral("draft.txt"));
    add(QStringLiteral("keep.txt"));
    auto& i = started();
    ASSERT_TRUE(
        QFile::rename(inRoot(QStringLiteral("draft.txt")), inRoot(QStringLiteral("final.txt"))));
    ASSERT_TRUE(waitFor([&] { return names(i.entries()).contains(QStringLiteral("final.txt")); }));
    EXPECT_FALSE(names(i.entries()).contains(QStringLiteral("draft.txt")));
    ASSERT_TRUE(QFile::remove(inRoot(QStringLiteral("final.txt"))));
    ASSERT_TRUE(waitFor([&] { return i.entries().size() == 1; }));
    EXPECT_EQ(names(i.entries()), QStringList{QStringLiteral("keep.txt")});
    EXPECT_EQ(i.fullScans(), 1);
}

TEST_F(FolderIndexTest, HiddenNestedAndUnwantedFilesChangeNothing)
{
    folder(QStringLiteral("Desktop/Sub"));
    auto& i = started(FileSource::desktopCategories());
    const int before = i.incrementalUpdates();
    add(QStringLiteral(".secret.txt"));
    add(QStringLiteral("Sub/inner.txt"));
    add(QStringLiteral("tool.zip"), "PK\x03\x04");
    // A marker file tells when the changes above have all been seen.
    add(QStringLiteral("marker.txt"));
    ASSERT_TRUE(waitFor([&] { return names(i.entries()).contains(QStringLiteral("marker.txt")); }));
    EXPECT_EQ(names(i.entries()), QStringList{QStringLiteral("marker.txt")});
    EXPECT_GT(i.incrementalUpdates(), before);
    EXPECT_EQ(i.fullScans(), 1);
}

TEST_F(FolderIndexTest, OnlyFilesAndFoldersBecomeEntries)
{
    // Named like files a card previews: a FIFO would block whoever opens it, a socket cannot be
    // read at all. Present at the first listing and added while it is followed.
    folder(QStringLiteral("Desktop/Album"));
    ::mkfifo(QFile::encodeName(path(QStringLiteral("Desktop/photo.png"))).constData(), 0600);
    auto& i = started(FileSource::everything());
    ASSERT_TRUE(waitFor([&] { return i.status() == Status::ready; }));
    EXPECT_EQ(names(i.entries()), QStringList{QStringLiteral("Album")});
    ::mkfifo(QFile::encodeName(path(QStringLiteral("Desktop/notes.txt"))).constData(), 0600);
    add(QStringLiteral("marker.txt"));
    ASSERT_TRUE(waitFor([&] { return names(i.entries()).contains(QStringLiteral("marker.txt")); }));
    QStringList listed = names(i.entries());
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Album"), QStringLiteral("marker.txt")}));
}

TEST_F(FolderIndexTest, NamesThatAreNotTextAreCountedNotListed)
{
    // Bytes no UTF-8 decoding gives back: no entry could name such a file again, so the listing
    // counts it for the gallery to say instead.
    add(QStringLiteral("fine.txt"));
    const QByteArray base = QFile::encodeName(root) + '/';
    const QByteArray rawNames[] = {"b\xff"
                                   "ad.txt",
                                   "\xe9t\xe9.pdf"};
    for (const QByteArray& raw : rawNames) {
        const int fd = ::open((base + raw).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << raw.toHex().constData();
        ::close(fd);
    }
    auto& i = started();
    ASSERT_EQ(i.status(), Status::ready);
    EXPECT_EQ(names(i.entries()), QStringList{QStringLiteral("fine.txt")});
    EXPECT_EQ(i.unnamable(), 2);

    // A listing after one of them is gone counts again.
    ASSERT_EQ(::unlink((base + rawNames[0]).constData()), 0);
    i.rescan();
    ASSERT_TRUE(waitFor([&i] { return i.fullScans() == 2; }));
    EXPECT_EQ(i.unnamable(), 1);
}

TEST_F(FolderIndexTest, DeletingTheFolderItselfListsAgainAndEndsMissing)
{
    add(QStringLiteral("a.txt"));
    auto& i = started();
    ASSERT_TRUE(QDir(root).removeRecursively());
    ASSERT_TRUE(waitFor([&] { return i.status() == Status::missing; }));
    EXPECT_GE(i.fullScans(), 2);
    EXPECT_TRUE(i.entries().isEmpty());
}

TEST_F(FolderIndexTest, MovingTheFolderAwayEndsMissing)
{
    add(QStringLiteral("a.txt"));
    auto& i = started();
    const auto moved = path(QStringLiteral("Elsewhere"));
    ASSERT_TRUE(QDir().rename(root, moved));
    ASSERT_TRUE(waitFor([&] { return i.status() == Status::missing; }));
    // Changes in the moved folder are nothing of this index's any more.
    const int scans = i.fullScans();
    const int batches = i.eventBatches();
    bool witnessed = false;
    auto witness = Platform::folderEvents().watch(
        moved, [&witnessed](const Platform::FolderEventBatch&) { witnessed = true; });
    write(QStringLiteral("Elsewhere/b.txt"));
    ASSERT_TRUE(waitFor([&] { return witnessed; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(i.fullScans(), scans);
    EXPECT_EQ(i.eventBatches(), batches);
}

TEST_F(FolderIndexTest, EqualDatesSortByNameAsAFileBrowserDoes)
{
    for (const auto* name : {"File 10.txt", "file 2.txt", "File 1.txt", "apple.txt"})
        add(QString::fromUtf8(name));
    // Same birth and change time for all: set them equal.
    const auto when = QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC);
    for (const auto* name : {"File 10.txt", "file 2.txt", "File 1.txt", "apple.txt"}) {
        QFile f(inRoot(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // Birth times differ by creation order on disk, so the folder is read through facts
    // whose birth is left out.
    class NoBirth final : public Platform::linux_backend::StatxFileMetadata {
        std::variant<Platform::FileStatus, int> status(const QString& p) const override
        {
            auto r = StatxFileMetadata::status(p);
            if (auto* s = std::get_if<Platform::FileStatus>(&r))
                s->birth.reset();
            return r;
        }
    };
    Platform::Services s;
    s.fileMetadata = std::make_shared<NoBirth>();
    Platform::install(std::move(s));
    auto& i = started();
    EXPECT_EQ(names(i.entries()),
              (QStringList{QStringLiteral("apple.txt"), QStringLiteral("File 1.txt"),
                           QStringLiteral("file 2.txt"), QStringLiteral("File 10.txt")}));
}

TEST_F(FolderIndexTest, CategoriesTheSourceDoesNotKeepAreEmpty)
{
    add(QStringLiteral("a.zip"), "PK\x03\x04");
    add(QStringLiteral("b.pdf"), "%PDF-1.4\n");
    auto& i = started(FileSource::desktopCategories());
    EXPECT_EQ(i.count(FileCategory::archives), 0);
    EXPECT_TRUE(i.entries(FileCategory::archives).isEmpty());
    EXPECT_EQ(i.count(FileCategory::pdfs), 1);
}

TEST_F(FolderIndexTest, SecondStartNeitherListsNorFollowsTwice)
{
    auto& i = started();
    i.start();
    QCoreApplication::processEvents();
    EXPECT_EQ(i.fullScans(), 1);
    EXPECT_TRUE(i.isMonitoring());
    i.stop();
    EXPECT_FALSE(i.isMonitoring());
    add(QStringLiteral("after-stop.txt"));
    i.start();
    ASSERT_TRUE(waitFor([&] { return i.fullScans() == 2; }));
    EXPECT_EQ(names(i.entries()), QStringList{QStringLiteral("after-stop.txt")});
}

// Scripted batches: what the index makes of lost events and of events while not ready.
TEST_F(FolderIndexTest, LostEventsAndEventsBeforeReadyListAgain)
{
    Platform::Services s;
    s.folderEvents = std::make_shared<Platform::sim::SimFolderEvents>();
    auto* events = static_cast<Platform::sim::SimFolderEvents*>(s.folderEvents.get());
    Platform::install(std::move(s));
    add(QStringLiteral("a.txt"));
    gated->arm(inRoot(QStringLiteral("a.txt")));
    auto& i = make();
    i.start();
    ASSERT_TRUE(gated->reached.tryAcquire(1, 5000));
    // An event during the first listing starts another; the first one's result is dropped.
    Platform::FolderEventBatch batch;
    batch.names << QStringLiteral("a.txt");
    ASSERT_EQ(events->deliver(root, batch), 1);
    gated->release();
    ASSERT_TRUE(waitFor([&] { return i.status() == Status::ready; }));
    FolderIndex::waitForBackgroundWorkForTesting();
    QCoreApplication::processEvents();
    EXPECT_EQ(i.fullScans(), 1);
    EXPECT_EQ(i.incrementalUpdates(), 0);

    Platform::FolderEventBatch lost;
    lost.eventsLost = true;
    events->deliver(root, lost);
    ASSERT_TRUE(waitFor([&] { return i.fullScans() == 2; }));
    EXPECT_EQ(i.incrementalUpdates(), 0);

    // Names that are not direct children are ignored.
    Platform::FolderEventBatch odd;
    odd.names << QStringLiteral("Sub/inner.txt") << QStringLiteral("..");
    events->deliver(root, odd);
    FolderIndex::waitForBackgroundWorkForTesting();
    QCoreApplication::processEvents();
    EXPECT_EQ(i.incrementalUpdates(), 0);
}

// A listing read a file before it was deleted; the deletion's event came while the listing
// ran. The listing must not bring the file back, nor lose a file made meanwhile.
TEST_F(FolderIndexTest, DeletedDuringAListingDoesNotReturn)
{
    add(QStringLiteral("keep.txt"));
    add(QStringLiteral("doomed.txt"));
    auto& i = started();
    gated->arm(inRoot(QStringLiteral("doomed.txt")));
    i.rescan();
    ASSERT_TRUE(gated->reached.tryAcquire(1, 5000));
    // One batch each: the deletion at once, the arrival after the latency.
    ASSERT_TRUE(QFile::remove(inRoot(QStringLiteral("doomed.txt"))));
    ASSERT_TRUE(waitFor([&] { return i.eventBatches() == 1; }));
    moveIn(QStringLiteral("born.txt"));
    ASSERT_TRUE(waitFor([&] { return i.eventBatches() == 2; }));
    gated->release();
    ASSERT_TRUE(waitFor([&] { return i.fullScans() == 2 && i.incrementalUpdates() == 1; }));
    EXPECT_EQ(names(i.entries()),
              (QStringList{QStringLiteral("born.txt"), QStringLiteral("keep.txt")}));
}

// A merge read a new file, which was deleted before that merge applied: the merge of the
// deletion, started later, must win even though its read was quicker.
TEST_F(FolderIndexTest, MergesApplyInTheOrderOfTheirEvents)
{
    auto& i = started();
    gated->arm(inRoot(QStringLiteral("brief.txt")));
    moveIn(QStringLiteral("brief.txt"));
    // The merge starts from the event loop, so the loop has to run until it is held.
    ASSERT_TRUE(waitFor([&] { return gated->reached.tryAcquire(); }));
    ASSERT_TRUE(QFile::remove(inRoot(QStringLiteral("brief.txt"))));
    ASSERT_TRUE(waitFor([&] { return i.eventBatches() == 2; }));
    gated->release();
    ASSERT_TRUE(waitFor([&] { return i.incrementalUpdates() == 2; }));
    EXPECT_TRUE(i.entries().isEmpty());
    EXPECT_EQ(i.fullScans(), 1);
}

// Events and a listing still under way when the index goes: nothing reaches it afterwards.
TEST_F(FolderIndexTest, DestroyedWithEventsPendingReceivesNothing)
{
    add(QStringLiteral("a.txt"));
    started();
    // Another follower of the folder shows when the kernel's events have been delivered.
    int seen = 0;
    auto witness = Platform::folderEvents().watch(
        root, [&seen](const Platform::FolderEventBatch& b) { seen += int(b.names.size()); });
    ASSERT_TRUE(witness);
    for (int n = 0; n < 20; ++n)
        add(QStringLiteral("burst-%1.txt").arg(n));
    gated->arm(inRoot(QStringLiteral("a.txt")));
    index->rescan();
    ASSERT_TRUE(gated->reached.tryAcquire(1, 5000));
    const int dropped = FolderIndex::resultsDroppedForTesting();
    index.reset();
    gated->release();
    ASSERT_TRUE(waitFor([&] { return seen >= 20; }));
    FolderIndex::waitForBackgroundWorkForTesting();
    QCoreApplication::processEvents();
    // The held listing came back to nobody and was dropped; the burst's events started no
    // merge for the gone index (its watch went with it).
    EXPECT_EQ(FolderIndex::resultsDroppedForTesting(), dropped + 1);
}

TEST_F(FolderIndexTest, FollowingStopsWithTheWatch)
{
    int batches = 0;
    auto watch = Platform::folderEvents().watch(
        root, [&batches](const Platform::FolderEventBatch&) { ++batches; });
    ASSERT_TRUE(watch);
    add(QStringLiteral("one.txt"));
    ASSERT_TRUE(waitFor([&] { return batches == 1; }));
    watch.reset();
    int witnessed = 0;
    auto witness = Platform::folderEvents().watch(
        root, [&witnessed](const Platform::FolderEventBatch&) { ++witnessed; });
    add(QStringLiteral("two.txt"));
    ASSERT_TRUE(waitFor([&] { return witnessed >= 1; }));
    EXPECT_EQ(batches, 1);
}

TEST_F(FolderIndexTest, FirstChangeComesAtOnceLaterOnesTogether)
{
    QList<QStringList> batches;
    auto watch = Platform::folderEvents().watch(
        root, [&batches](const Platform::FolderEventBatch& b) { batches << b.names; });
    ASSERT_TRUE(watch);
    add(QStringLiteral("first.txt"));
    ASSERT_TRUE(waitFor([&] { return batches.size() == 1; }));
    // Within the latency that follows, every change joins one batch.
    add(QStringLiteral("second.txt"));
    add(QStringLiteral("third.txt"));
    ASSERT_TRUE(waitFor([&] { return batches.size() >= 2; }));
    QStringList later;
    for (qsizetype b = 1; b < batches.size(); ++b)
        later << batches[b];
    EXPECT_TRUE(later.contains(QStringLiteral("second.txt")));
    EXPECT_TRUE(later.contains(QStringLiteral("third.txt")));
    EXPECT_EQ(batches.first(), QStringList{QStringLiteral("first.txt")});
    EXPECT_EQ(later.count(QStringLiteral("second.txt")), 1);
}

// More watches than the kernel lets a user have inotify instances (128 by default) share the
// process's one, and each hears only its own folder; a second watch of a folder keeps hearing
// it when the first goes.
TEST_F(FolderIndexTest, ManyWatchesShareOneInstanceAndEachHearsItsOwnFolder)
{
    constexpr int folders = 300;
    std::map<int, QStringList> heard;
    std::vector<std::unique_ptr<Platform::FolderWatch>> watches;
    for (int n = 0; n < folders; ++n) {
        const QString at = folder(QStringLiteral("many/%1").arg(n));
        watches.push_back(Platform::folderEvents().watch(
            at, [&heard, n](const Platform::FolderEventBatch& b) { heard[n] << b.names; }));
        ASSERT_TRUE(watches.back()) << n;
    }
    EXPECT_EQ(inotifyInstances(), 1);
    QStringList twice;
    auto second = Platform::folderEvents().watch(
        path(QStringLiteral("many/7")),
        [&twice](const Platform::FolderEventBatch& b) { twice << b.names; });
    ASSERT_TRUE(second);

    const int written[] = {0, 7, 150, folders - 1};
    for (int n : written)
        write(QStringLiteral("many/%1/in-%1.txt").arg(n));
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(std::begin(written), std::end(written),
                           [&](int n) { return heard.count(n) > 0; }) &&
               !twice.isEmpty();
    }));
    for (const auto& [n, names] : heard) {
        SCOPED_TRACE(n);
        EXPECT_EQ(names, QStringList{QStringLiteral("in-%1.txt").arg(n)});
    }
    EXPECT_EQ(heard.size(), std::size(written));
    EXPECT_EQ(twice, QStringList{QStringLiteral("in-7.txt")});

    // The folder's descriptor stays while one watch of it is left.
    watches[7].reset();
    write(QStringLiteral("many/7/again.txt"));
    ASSERT_TRUE(waitFor([&] { return twice.size() == 2; }));
    EXPECT_EQ(twice.last(), QStringLiteral("again.txt"));
    EXPECT_EQ(heard[7], QStringList{QStringLiteral("in-7.txt")});

    watches.clear();
    second.reset();
    EXPECT_EQ(inotifyInstances(), 0);
}

// A delivery that destroys another watch whose events came in the same read: the destroyed one
// receives nothing (clean in the sanitizer pass), the deliverer keeps hearing.
TEST_F(FolderIndexTest, AWatchDestroyedInsideAnothersDeliveryReceivesNothing)
{
    std::unique_ptr<Platform::FolderWatch> later;
    int laterBatches = 0;
    QStringList first;
    auto watch = Platform::folderEvents().watch(root, [&](const Platform::FolderEventBatch& b) {
        first << b.names;
        later.reset();
    });
    later = Platform::folderEvents().watch(
        root, [&laterBatches](const Platform::FolderEventBatch&) { ++laterBatches; });
    ASSERT_TRUE(watch && later);
    add(QStringLiteral("one.txt"));
    ASSERT_TRUE(waitFor([&] { return !first.isEmpty(); }));
    add(QStringLiteral("two.txt"));
    ASSERT_TRUE(waitFor([&] { return first.size() == 2; }));
    EXPECT_EQ(laterBatches, 0);
}

// Two indexes of one folder: the one destroyed with events and a listing pending leaves the
// other following the folder.
TEST_F(FolderIndexTest, AnIndexDestroyedWithEventsPendingLeavesAnotherOfTheFolderFollowing)
{
    add(QStringLiteral("a.txt"));
    auto& doomed = started();
    FolderIndex other(
        FileSource{QStringLiteral("Desktop"), QUrl::fromLocalFile(root), FileSource::everything()});
    other.start();
    ASSERT_TRUE(waitFor([&] { return other.fullScans() == 1; }));
    for (int n = 0; n < 20; ++n)
        add(QStringLiteral("burst-%1.txt").arg(n));
    gated->arm(inRoot(QStringLiteral("a.txt")));
    doomed.rescan();
    ASSERT_TRUE(gated->reached.tryAcquire(1, 5000));
    index.reset();
    gated->release();
    ASSERT_TRUE(waitFor([&] { return other.entries().size() == 21; }));
    moveIn(QStringLiteral("late.txt"));
    ASSERT_TRUE(waitFor([&] { return other.entries().size() == 22; }));
    FolderIndex::waitForBackgroundWorkForTesting();
    QCoreApplication::processEvents();
}

} // namespace
