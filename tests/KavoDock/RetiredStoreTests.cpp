#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDock/KavoShareModel.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}
} // namespace

class RetiredStoreTest : public SimPlatformTest {};

// Only the retired store's own entries in the data folder go; what a link among them names,
// and everything else, stays.
TEST_F(RetiredStoreTest, RemovesExactlyTheNamedEntriesAndLinksAsLinks)
{
    QTemporaryDir data;
    QTemporaryDir outside;
    const QString d = data.path();
    const QString o = outside.path();
    touch(o + QStringLiteral("/support/keep.txt"));
    touch(o + QStringLiteral("/assets/keep.png"));
    touch(o + QStringLiteral("/store.db"));
    ASSERT_TRUE(QFile::link(o + QStringLiteral("/support"),
                            d + QStringLiteral("/.KavoDockSynced_SUPPORT")));
    touch(d + QStringLiteral("/KavoDockSynced_ckAssets/a/b.bin"));
    ASSERT_TRUE(QFile::link(o + QStringLiteral("/assets"),
                            d + QStringLiteral("/KavoDockSynced_ckAssets/link")));
    ASSERT_TRUE(
        QFile::link(o + QStringLiteral("/store.db"), d + QStringLiteral("/KavoDockSynced.store")));
    touch(d + QStringLiteral("/KavoDockSynced.store-wal"));
    touch(d + QStringLiteral("/Timer.json"));

    KavoDockModel::removeRetiredSyncStore(d);

    EXPECT_EQ(
        QDir(d).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("Timer.json")});
    for (const char* kept : {"/support/keep.txt", "/assets/keep.png", "/store.db"}) {
        SCOPED_TRACE(kept);
        EXPECT_TRUE(QFileInfo::exists(o + QLatin1String(kept)));
    }
}
