#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncHealth.h"
#include "SyncFolderKit/SyncStorage.h"

#include "TestContainer.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const QString lockFile = QStringLiteral(".tolvane-sync.lock");

TEST(SyncStorageTest, WithoutAvailableContainerThereAreNoFolders)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    auto container = std::make_shared<TestContainer>(temp.path());
    container->available = false;
    struct Case {
        const char* name;
        std::shared_ptr<SyncContainer> container;
    };
    const Case cases[] = {{"no container", nullptr}, {"container unavailable", container}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SyncStorage storage(c.container);
        EXPECT_FALSE(storage.root());
        EXPECT_FALSE(storage.directory(QStringLiteral("ClipboardSync")));
        EXPECT_FALSE(SyncFiles::directory(QStringLiteral("ClipboardSync"), storage));
        EXPECT_TRUE(SyncHealth::ownFiles(QStringLiteral("Own"), storage).isEmpty());
    }
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

TEST_F(SyncFolderTest, FeatureFoldersLieUnderTheContainerDocuments)
{
    const QString documents = temp.path() + QStringLiteral("/iCloud.com.varnoli.tolvane/Documents");
    EXPECT_EQ(SyncStorage::shared().root(), documents);
    EXPECT_FALSE(QFileInfo::exists(documents)) << "asking for the root creates nothing";

    const auto clipboard = SyncStorage::shared().directory(QStringLiteral("ClipboardSync"));
    ASSERT_TRUE(clipboard);
    EXPECT_EQ(*clipboard, documents + QStringLiteral("/ClipboardSync"));
    EXPECT_TRUE(QFileInfo(*clipboard).isDir());

    for (const char* name : {"", "..", "../Escape", "a/b", ".hidden"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SyncStorage::shared().directory(QString::fromUtf8(name)));
    }
    EXPECT_EQ(entries(documents), QStringList{QStringLiteral("ClipboardSync")});
}

TEST_F(SyncFolderTest, ReadingAFolderReturnsExactlyThePeersAndFetchesPlaceholders)
{
    const QString dir = folder(QStringLiteral("KavoListSync"));
    write(dir + QStringLiteral("/A.json"), "a");
    write(dir + QStringLiteral("/B.json"), "b");
    write(dir + QStringLiteral("/B 2.json"), "conflict");
    write(dir + QStringLiteral("/.C.json.icloud"), "placeholder");
    write(dir + QStringLiteral("/D.txt"), "d");
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Assets")));
    write(dir + QStringLiteral("/Own.json"), "own");

    const auto peers =
        SyncFiles::readOtherDevices(dir, QStringLiteral("Own"), QStringLiteral("json"));

    const QMap<QString, QByteArray> expected{{QStringLiteral("A"), "a"},
                                             {QStringLiteral("B"), "b"}};
    EXPECT_EQ(peers, expected);
    EXPECT_TRUE(container->downloads.contains(dir + QStringLiteral("/C.json")));
    for (const char* never : {"/B 2.json", "/Own.json", "/D.txt", "/Assets", "/.C.json.icloud"}) {
        SCOPED_TRACE(never);
        EXPECT_FALSE(container->downloads.contains(dir + QString::fromUtf8(never)));
    }

    // Once the download has landed, the next pass reads C as well.
    write(dir + QStringLiteral("/C.json"), "c");
    const auto later =
        SyncFiles::readOtherDevices(dir, QStringLiteral("Own"), QStringLiteral("json"));
    EXPECT_EQ(later.value(QStringLiteral("C")), QByteArray("c"));
    EXPECT_EQ(later.size(), 3) << "C.json beside its placeholder is one device";
}

TEST_F(SyncFolderTest, PeerNamesAndFilesAreCheckedBeforeTheyAreRead)
{
    const QString dir = folder(QStringLiteral("WorldClockSync"));
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    write(outside.filePath(QStringLiteral("secret")), "secret");

    write(dir + QStringLiteral("/Mac.local.json"), "dots");
    write(dir + QStringLiteral("/Upper.JSON"), "case");
    write(dir + QStringLiteral("/Studio 2.json"), "studio");
    write(dir + QStringLiteral("/.hidden.json"), "hidden");
    write(dir + QStringLiteral("/..json.icloud"), "placeholder of a dot name");
    write(dir + QStringLiteral("/noextension"), "none");
    ASSERT_EQ(::symlink(QFile::encodeName(outside.filePath(QStringLiteral("secret"))).constData(),
                        QFile::encodeName(dir + QStringLiteral("/Link.json")).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + QStringLiteral("/Pipe.json")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/Folder.json")));
    {
        // Sparse, so the test does not write the bytes it refuses to read.
        QFile big(dir + QStringLiteral("/Huge.json"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(SyncFiles::maximumPeerFileSize + 1));
    }
    {
        QFile limit(dir + QStringLiteral("/AtLimit.json"));
        ASSERT_TRUE(limit.open(QIODevice::WriteOnly));
        ASSERT_TRUE(limit.resize(SyncFiles::maximumPeerFileSize));
    }

    QStringList tooLarge;
    const auto peers =
        SyncFiles::readOtherDevices(dir, QStringLiteral("Own"), QStringLiteral("json"), &tooLarge);

    EXPECT_EQ(peers.keys(), (QStringList{QStringLiteral("AtLimit"), QStringLiteral("Mac.local")}));
    EXPECT_EQ(peers.value(QStringLiteral("Mac.local")), QByteArray("dots"));
    EXPECT_EQ(peers.value(QStringLiteral("AtLimit")).size(), SyncFiles::maximumPeerFileSize);
    EXPECT_EQ(tooLarge, QStringList{dir + QStringLiteral("/Huge.json")});
    for (const char* never : {"/Studio 2.json", "/.hidden.json", "/.json", "/Upper.JSON"}) {
        SCOPED_TRACE(never);
        EXPECT_FALSE(container->downloads.contains(dir + QString::fromUtf8(never)));
    }
}

TEST_F(SyncFolderTest, AFolderThatCannotBeListedReadsAsEmpty)
{
    const auto peers = SyncFiles::readOtherDevices(temp.filePath(QStringLiteral("missing")),
                                                   QStringLiteral("Own"), QStringLiteral("json"));
    EXPECT_TRUE(peers.isEmpty());
}

TEST_F(SyncFolderTest, FirstAndLaterPublishesLeaveTheCompleteFileAndNoTemporaryFile)
{
    const QString dir = folder(QStringLiteral("ClipboardSync"));
    const QString own = dir + QStringLiteral("/Own.json");
    write(own, "left by an earlier run");

    SyncFiles::publish("first", own);
    EXPECT_EQ(contents(own), QByteArray("first"));
    EXPECT_EQ(entries(dir), (QStringList{lockFile, QStringLiteral("Own.json")}));
    EXPECT_EQ(container->madeUbiquitous, QStringList{own});

    const QByteArray large(3'000'000, 'x');
    SyncFiles::publish(large, own);
    SyncFiles::publish("third", own);
    EXPECT_EQ(contents(own), QByteArray("third"));
    EXPECT_EQ(entries(dir), (QStringList{lockFile, QStringLiteral("Own.json")}));
    EXPECT_EQ(container->madeUbiquitous, QStringList{own})
        << "later publishes only replace the file";
}

TEST_F(SyncFolderTest, PublishRemovesTheTemporaryFilesKilledWritesLeftBehind)
{
    const QString dir = folder(QStringLiteral("ClipboardSync"));
    const QString own = dir + QStringLiteral("/Own.json");
    struct Case {
        const char* name;
        bool removed;
    };
    const Case cases[] = {
        {".Own.json.1f2e3d4c5b6a7980.tmp", true},
        {".Own.json.0.tmp", true},
        {".Own.json.tmp", false},                   // no random part: not ours
        {".Own.json.xyz.tmp", false},               // not hexadecimal
        {".Own.json.11112222333344445.tmp", false}, // longer than any we make
        {".Peer.json.1f2e.tmp", false},             // another device's write
        {".Own.json.icloud", false},                // a placeholder
        {"Peer.json", false},
    };
    for (const Case& c : cases)
        write(dir + u'/' + QString::fromUtf8(c.name), "x");
    SyncFiles::publish("fresh", own);
    EXPECT_EQ(contents(own), QByteArray("fresh"));
    const QStringList left = entries(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(left.contains(QString::fromUtf8(c.name)), !c.removed);
    }
}

// A feature that keeps a file per picture writes thousands into one folder on its first
// publication; each write listing the whole folder again made that quadratic.
TEST_F(SyncFolderTest, WritesIntoOneFolderListItOnceAndStillClearEachFilesLeftovers)
{
    const QString assets = folder(QStringLiteral("ClipboardSync")) + QStringLiteral("/Assets");
    ASSERT_TRUE(QDir().mkpath(assets));
    const QStringList leftovers{QStringLiteral(".a0.png.1f2e.tmp"),
                                QStringLiteral(".a0.png.77.tmp"),
                                QStringLiteral(".a29.png.abc.tmp")};
    const QString unwritten = QStringLiteral(".other.png.1f2e.tmp");
    for (const QString& name : leftovers + QStringList{unwritten})
        write(assets + u'/' + name, "half a killed write");

    const int listingsBefore = SyncFiles::folderListingsForTesting();
    QStringList expected{lockFile, unwritten};
    for (int i = 0; i < 30; ++i) {
        const QString name = QStringLiteral("a%1.png").arg(i);
        ASSERT_TRUE(SyncFiles::coordinatedWrite(name.toUtf8(), assets + u'/' + name));
        expected.append(name);
    }

    EXPECT_EQ(SyncFiles::folderListingsForTesting() - listingsBefore, 1);
    expected.sort();
    EXPECT_EQ(entries(assets), expected)
        << "every written file's leftovers went, the others' stay, no temporary file is left";
    EXPECT_EQ(contents(assets + QStringLiteral("/a29.png")), QByteArray("a29.png"));
}

TEST_F(SyncFolderTest, AFailedFirstPublishIsTriedAgainInFull)
{
    const QString dir = folder(QStringLiteral("WorldClockSync"));
    const QString missingFolder = dir + QStringLiteral("/NotYet");
    const QString own = missingFolder + QStringLiteral("/Own.json");

    SyncFiles::publish("lost", own);
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_TRUE(container->madeUbiquitous.isEmpty());

    ASSERT_TRUE(QDir().mkpath(missingFolder));
    container->acceptsFiles = false;
    SyncFiles::publish("refused", own);
    EXPECT_EQ(contents(own), QByteArray("refused")) << "the file is in place either way";

    container->acceptsFiles = true;
    SyncFiles::publish("accepted", own);
    SyncFiles::publish("after", own);
    EXPECT_EQ(contents(own), QByteArray("after"));
    EXPECT_EQ(container->madeUbiquitous, (QStringList{own, own}));
    EXPECT_EQ(entries(missingFolder), (QStringList{lockFile, QStringLiteral("Own.json")}));
}

TEST_F(SyncFolderTest, AFailedCoordinatedWriteKeepsWhatWasThereAndLeavesNoTemporaryFile)
{
    const QString dir = folder(QStringLiteral("ClipboardSync")) + QStringLiteral("/Assets");
    ASSERT_TRUE(QDir().mkpath(dir));
    // A non-empty folder at the destination cannot be replaced by a file.
    const QString blocked = dir + QStringLiteral("/blocked");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));

    EXPECT_FALSE(SyncFiles::coordinatedWrite("bytes", blocked));
    EXPECT_FALSE(SyncFiles::coordinatedWrite("bytes", dir + QStringLiteral("/missing/asset")));
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/inside")).isDir());

    EXPECT_TRUE(SyncFiles::coordinatedWrite("asset", dir + QStringLiteral("/asset")));
    EXPECT_EQ(contents(dir + QStringLiteral("/asset")), QByteArray("asset"));
    EXPECT_EQ(entries(dir),
              (QStringList{lockFile, QStringLiteral("asset"), QStringLiteral("blocked")}));
}

TEST_F(SyncFolderTest, ConcurrentWritersNeverShowAHalfWrittenFile)
{
    const QString dir = folder(QStringLiteral("MyFilesSync"));
    const QString file = dir + QStringLiteral("/Peer.json");
    ASSERT_TRUE(SyncFiles::coordinatedWrite(QByteArray(200'000, 'a'), file));

    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> failedWrites{0};
    std::vector<std::thread> writers;
    for (char fill : {'b', 'c', 'd'}) {
        writers.emplace_back([&, fill] {
            for (int i = 0; i < 15; ++i) {
                if (!SyncFiles::coordinatedWrite(QByteArray(200'000 + i, fill), file))
                    ++failedWrites;
            }
        });
    }
    std::thread reader([&] {
        while (!done) {
            const auto bytes = SyncFiles::read(file);
            if (!bytes || bytes->size() < 200'000 || bytes->count(bytes->front()) != bytes->size())
                ++torn;
        }
    });
    for (auto& writer : writers)
        writer.join();
    done = true;
    reader.join();

    EXPECT_EQ(torn, 0);
    EXPECT_EQ(failedWrites, 0);
    EXPECT_EQ(entries(dir), (QStringList{lockFile, QStringLiteral("Peer.json")}));
}

TEST_F(SyncFolderTest, TwoDevicesOnOneContainerSeeEachOtherAndNeverThemselves)
{
    struct Device {
        QString name;
        QString file;
    };
    const QString dir = folder(QStringLiteral("KavoListSync"));
    std::vector<Device> devices;
    for (const char* name : {"Studio.local", "Laptop"}) {
        const QString deviceName = QString::fromUtf8(name);
        const auto file = SyncFiles::deviceFile(dir, deviceName, QStringLiteral("json"));
        ASSERT_TRUE(file);
        devices.push_back({deviceName, *file});
    }

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        for (const auto& device : devices)
            SyncFiles::publish((device.name + QString::number(round)).toUtf8(), device.file);
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const auto& self = devices[i];
            const auto& peer = devices[1 - i];
            const auto seen = SyncFiles::readOtherDevices(dir, self.name, QStringLiteral("json"));
            EXPECT_EQ(seen.keys(), QStringList{peer.name});
            EXPECT_EQ(seen.value(peer.name), (peer.name + QString::number(round)).toUtf8());
        }
    }
}

TEST_F(SyncFolderTest, ReadAndExistsSeeThePlaceholderOfAFile)
{
    const QString dir = folder(QStringLiteral("ClipboardSync"));
    const QString asset = dir + QStringLiteral("/asset.png");
    EXPECT_EQ(SyncFiles::placeholderURL(asset), dir + QStringLiteral("/.asset.png.icloud"));
    EXPECT_FALSE(SyncFiles::exists(asset));
    EXPECT_FALSE(SyncFiles::read(asset));
    EXPECT_TRUE(container->downloads.isEmpty()) << "nothing to fetch for a file that is nowhere";

    write(SyncFiles::placeholderURL(asset), "");
    EXPECT_TRUE(SyncFiles::exists(asset));
    EXPECT_FALSE(SyncFiles::read(asset));
    EXPECT_EQ(container->downloads, QStringList{asset});

    write(asset, "png");
    EXPECT_EQ(SyncFiles::read(asset), QByteArray("png"));
    EXPECT_EQ(container->downloads, (QStringList{asset, asset}));
}

TEST(SyncFilesNamesTest, OnlyPlainNamesBecomePathComponents)
{
    struct Case {
        QString name;
        bool valid;
    };
    const Case cases[] = {
        {QStringLiteral("MacBook.local"), true},
        {QStringLiteral("Studio"), true},
        {QStringLiteral("name with spaces"), true},
        {QStringLiteral("Ünïcødé"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral(".hidden"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("../escape"), false},
        {QStringLiteral("/absolute"), false},
        {QStringLiteral("nul") + QChar(0) + QStringLiteral("byte"), false},
    };
    const QString folder = QStringLiteral("/sync/KavoListSync");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(SyncFiles::isValidName(c.name), c.valid);
        const auto file = SyncFiles::deviceFile(folder, c.name, QStringLiteral("json"));
        if (c.valid)
            EXPECT_EQ(file, folder + u'/' + c.name + QStringLiteral(".json"));
        else
            EXPECT_FALSE(file);
    }
    EXPECT_FALSE(SyncFiles::deviceFile(folder, QStringLiteral("Mac"), QString()));
    EXPECT_FALSE(SyncFiles::deviceFile(folder, QStringLiteral("Mac"), QStringLiteral("x/../../y")));
    EXPECT_EQ(SyncFiles::deviceFile(folder + u'/', QStringLiteral("Mac"), QStringLiteral("json")),
              folder + QStringLiteral("/Mac.json"));
}

TEST(SyncFilesNamesTest, ADeviceNameReadersWouldSkipGetsNoFile)
{
    struct Case {
        const char* name;
        bool writable;
    };
    const Case cases[] = {
        {"box", true},     {"box2", true}, {"box 2a", true}, {"2", true},        {"box 2", false},
        {"Mac 12", false}, {" 7", false},  {"", false},      {".hidden", false},
    };
    const QString folder = QStringLiteral("/sync/WorldClockSync");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(SyncFiles::isValidDeviceName(name), c.writable);
        EXPECT_EQ(SyncFiles::deviceFile(folder, name, QStringLiteral("json")).has_value(),
                  c.writable);
    }
}

TEST(SyncFilesNamesTest, ConflictCopiesEndInASpaceAndDigits)
{
    struct Case {
        const char* name;
        bool duplicate;
    };
    const Case cases[] = {
        {"Mac 2", true},        {"Mac 12", true}, {"Studio 2", true}, {"Mac 2 3", true},
        {"Mac", false},         {"Mac2", false},  {"Mac 2a", false},  {"Mac  ", false},
        {"Mac 2.local", false}, {"2", false},     {" 2", true},       {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SyncFiles::isICloudDuplicate(QString::fromUtf8(c.name)), c.duplicate);
    }
    // Digits from other scripts are not what the system appends.
    EXPECT_FALSE(SyncFiles::isICloudDuplicate(QStringLiteral("Mac \u0662")));
}

} // namespace
