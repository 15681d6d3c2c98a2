#include "SyncFolderKit/SyncFolderWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A feature folder with one peer file; the watch is refused because a named peer file is not
// there, so every look compares the paths themselves.
class RefusedSyncFolderWatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The change notices need an application's event dispatcher.
        static int argc = 1;
        static char name[] = "SyncFolderWatchTest";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        ASSERT_TRUE(root.isValid());
        folder = root.filePath(QStringLiteral("Feature"));
        ASSERT_TRUE(QDir().mkpath(folder));
        peer = folder + QStringLiteral("/peer.json");
        write(peer, "{}");
        watch.watch({folder}, {peer, folder + QStringLiteral("/gone.json")});
        ASSERT_FALSE(watch.isWatching());
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir root;
    QString folder;
    QString peer;
    SyncFolderWatch watch;
};

TEST_F(RefusedSyncFolderWatch, CountsOnlyRealChangesAsChanges)
{
    EXPECT_TRUE(watch.takeChange()) << "the first look has nothing to compare with";
    EXPECT_FALSE(watch.takeChange()) << "an unchanged folder wakes no pass";
    // Each pass names the same paths again: that alone is no change.
    watch.watch({folder}, {peer, folder + QStringLiteral("/gone.json")});
    EXPECT_FALSE(watch.takeChange());

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a peer's file rewritten in place", [&] { write(peer, "{\"a\":1}"); }},
        {"a new file renamed in",
         [&] {
             write(folder + QStringLiteral("/.next.tmp"), "x");
             QFile::rename(folder + QStringLiteral("/.next.tmp"),
                           folder + QStringLiteral("/other.json"));
         }},
        {"a file removed", [&] { QFile::remove(folder + QStringLiteral("/other.json")); }},
        {"the peer's file gone", [&] { QFile::remove(peer); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_TRUE(watch.takeChange());
        EXPECT_FALSE(watch.takeChange());
    }
}

TEST_F(RefusedSyncFolderWatch, OtherPathsOrNothingWatchedCountAsChanged)
{
    watch.takeChange();
    watch.watch({folder}, {});
    EXPECT_TRUE(watch.isWatching());
    EXPECT_TRUE(watch.takeChange()) << "what happened before the notices began was not seen";
    watch.clear();
    EXPECT_TRUE(watch.takeChange());
    EXPECT_TRUE(watch.takeChange()) << "with nothing watched every look counts";
}

} // namespace
