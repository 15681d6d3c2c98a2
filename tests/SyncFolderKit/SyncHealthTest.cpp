#include "SyncFolderKit/SyncHealth.h"
#include "SyncFolderKit/SyncFiles.h"
#include "SyncFolderKit/SyncStorage.h"

#include "TestContainer.h"

namespace {

SyncError error(const QString& domain, qint64 code, std::optional<SyncError> underlying = {})
{
    SyncError result{domain, code, nullptr};
    if (underlying)
        result.underlying = std::make_shared<const SyncError>(*underlying);
    return result;
}

const SyncError quota =
    error(SyncError::cocoaErrorDomain, SyncError::ubiquitousFileNotUploadedDueToQuota);
const SyncError otherCocoa = error(SyncError::cocoaErrorDomain, 4355);
const SyncError network = error(QStringLiteral("NetworkErrorDomain"), -1009);

TEST(SyncHealthTest, QuotaErrorIsFoundAtAnyDepth)
{
    struct Case {
        const char* name;
        SyncError error;
        bool quota;
    };
    const Case cases[] = {
        {"the quota error", quota, true},
        {"another code of the same domain", otherCocoa, false},
        {"the quota code in another domain",
         error(QStringLiteral("PosixErrorDomain"), SyncError::ubiquitousFileNotUploadedDueToQuota),
         false},
        {"wrapped in another domain", error(QStringLiteral("UploadErrorDomain"), 12, quota), true},
        {"wrapped in another code of the same domain",
         error(SyncError::cocoaErrorDomain, 4355, quota), true},
        {"wrapped twice", error(QStringLiteral("A"), 1, error(QStringLiteral("B"), 2, quota)),
         true},
        {"wrapping something else", error(QStringLiteral("A"), 1, network), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SyncHealth::isQuotaError(c.error), c.quota);
    }
}

TEST_F(SyncFolderTest, OwnFilesAreTheExistingPerDeviceFilesOfThePublishedFolders)
{
    EXPECT_EQ(SyncHealth::publishedFolders,
              (QStringList{QStringLiteral("ClipboardSync"), QStringLiteral("KavoListSync"),
                           QStringLiteral("WorldClockSync"), QStringLiteral("MyFilesSync")}));
    const QString root = *SyncStorage::shared().root();
    for (const char* name : {"MyFilesSync", "ClipboardSync", "KavoShare"}) {
        const QString dir = folder(QString::fromUtf8(name));
        write(dir + QStringLiteral("/Own.json"), "own");
        write(dir + QStringLiteral("/Peer.json"), "peer");
    }
    write(folder(QStringLiteral("WorldClockSync")) + QStringLiteral("/.Own.json.icloud"), "");

    EXPECT_EQ(SyncHealth::ownFiles(QStringLiteral("Own"), SyncStorage::shared()),
              (QStringList{root + QStringLiteral("/ClipboardSync/Own.json"),
                           root + QStringLiteral("/MyFilesSync/Own.json")}));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/KavoListSync"))) << "no folder is made";
    for (const char* name : {"", "../ClipboardSync/Own", ".Own"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SyncHealth::ownFiles(QString::fromUtf8(name), SyncStorage::shared()).isEmpty());
    }
}

TEST_F(SyncFolderTest, AQuotaUploadErrorOfAnOwnFileMeansTheStorageIsFull)
{
    const QString dir = folder(QStringLiteral("KavoListSync"));
    const QString first = dir + QStringLiteral("/Own.json");
    const QString second = folder(QStringLiteral("MyFilesSync")) + QStringLiteral("/Own.json");
    struct Case {
        const char* name;
        std::optional<SyncError> firstError;
        std::optional<SyncError> secondError;
        bool full;
    };
    const Case cases[] = {
        {"no upload errors", {}, {}, false},
        {"the quota error", {}, quota, true},
        {"the quota error wrapped",
         error(QStringLiteral("UploadErrorDomain"), 12, quota),
         {},
         true},
        {"other errors only", network, otherCocoa, false},
        {"another error before the quota error", network, quota, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        container->errors.clear();
        if (c.firstError)
            container->errors.insert(first, *c.firstError);
        if (c.secondError)
            container->errors.insert(second, *c.secondError);
        EXPECT_EQ(SyncHealth::isICloudFull({first, second}), c.full);
    }
    EXPECT_FALSE(SyncHealth::isICloudFull({}));
    SyncStorage::shared().setContainer(nullptr);
    EXPECT_FALSE(SyncHealth::isICloudFull({first, second}));
}

} // namespace
