#include "App/PlatformSyncContainer.h"
#include "Platform/sim/SimCloudContainer.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncHealth.h"
#include "SyncFolderKit/SyncStorage.h"

#include <QFile>
#include <QTemporaryDir>

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class PlatformSyncContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        cloud = std::make_shared<Platform::sim::SimCloudContainer>(temp.path());
        SyncStorage::shared().setContainer(std::make_shared<PlatformSyncContainer>(cloud));
    }
    void TearDown() override { SyncStorage::shared().setContainer(nullptr); }

    QTemporaryDir temp;
    std::shared_ptr<Platform::sim::SimCloudContainer> cloud;
};

TEST_F(PlatformSyncContainerTest, TheKitWorksOnThePlatformContainer)
{
    const auto dir = SyncStorage::shared().directory(QStringLiteral("WorldClockSync"));
    ASSERT_TRUE(dir);
    EXPECT_EQ(*dir,
              temp.path() + QStringLiteral("/iCloud.com.varnoli.tolvane/Documents/WorldClockSync"));

    const QString own = *dir + QStringLiteral("/Own.json");
    SyncFiles::publish("own", own);
    QFile placeholder(*dir + QStringLiteral("/.Peer.json.icloud"));
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    EXPECT_TRUE(
        SyncFiles::readOtherDevices(*dir, QStringLiteral("Own"), QStringLiteral("json")).isEmpty());
    EXPECT_EQ(cloud->downloadRequests(), QStringList{*dir + QStringLiteral("/Peer.json")});

    const auto files = SyncHealth::ownFiles(QStringLiteral("Own"), SyncStorage::shared());
    EXPECT_EQ(files, QStringList{own});
    EXPECT_FALSE(SyncHealth::isICloudFull(files));

    // The quota error arrives wrapped in the error of the upload that failed.
    Platform::CloudError quota{QStringLiteral("NSCocoaErrorDomain"), 4354, nullptr};
    cloud->setUploadingError(
        own, Platform::CloudError{QStringLiteral("UploadErrorDomain"), 12,
                                  std::make_shared<const Platform::CloudError>(quota)});
    EXPECT_TRUE(SyncHealth::isICloudFull(files));
    cloud->setUploadingError(
        own, Platform::CloudError{QStringLiteral("NSCocoaErrorDomain"), 4355, nullptr});
    EXPECT_FALSE(SyncHealth::isICloudFull(files));

    cloud->setAvailable(false);
    EXPECT_FALSE(SyncStorage::shared().root());
    EXPECT_TRUE(SyncHealth::ownFiles(QStringLiteral("Own"), SyncStorage::shared()).isEmpty());
}

} // namespace
