#include "SyncFolderKit/SyncProvider.h"

#include <QSet>

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(SyncProviderTest, CasesKeepTheirRawValuesAndNames)
{
    struct Case {
        SyncProvider provider;
        const char* rawValue;
        const char* displayName;
    };
    const Case cases[] = {
        {SyncProvider::iCloud, "icloud", "iCloud Drive"},
        {SyncProvider::dropbox, "dropbox", "Dropbox"},
        {SyncProvider::googleDrive, "google_drive", "Google Drive"},
        {SyncProvider::oneDrive, "onedrive", "OneDrive"},
        {SyncProvider::box, "box", "Box"},
        {SyncProvider::otherFolder, "local_folder", "your cloud folder"},
    };
    ASSERT_EQ(SyncProvider::allCases().size(), std::size(cases));
    QSet<SyncProvider> seen;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.rawValue);
        EXPECT_EQ(SyncProvider::allCases()[i], c.provider);
        EXPECT_EQ(c.provider.rawValue(), QString::fromUtf8(c.rawValue));
        EXPECT_EQ(c.provider.displayName(), QString::fromUtf8(c.displayName));
        EXPECT_EQ(SyncProvider::fromRawValue(QString::fromUtf8(c.rawValue)), c.provider);
        seen.insert(c.provider);
    }
    EXPECT_EQ(seen.size(), qsizetype(std::size(cases)));
    for (const char* unknown : {"", "iCloud", "ICLOUD", "google drive", "other"}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(SyncProvider::fromRawValue(QString::fromUtf8(unknown)));
    }
}

TEST(SyncProviderTest, DetectionFollowsTheFirstNeedleInThePath)
{
    struct Case {
        const char* path;
        SyncProvider expected;
    };
    const Case cases[] = {
        {"/Users/ann/Library/Mobile Documents/com~apple~CloudDocs/Notes", SyncProvider::iCloud},
        {"/USERS/ANN/LIBRARY/MOBILE DOCUMENTS/x", SyncProvider::iCloud},
        {"/home/ann/iCloud Drive/Sync", SyncProvider::iCloud},
        {"/home/ann/iCloudDrive", SyncProvider::iCloud},
        {"/home/ann/CloudDocs", SyncProvider::iCloud},
        {"/home/ann/Mobile Documents/Dropbox", SyncProvider::iCloud},
        {"/home/ann/Dropbox/Sync", SyncProvider::dropbox},
        {"/home/ann/Box/Dropbox", SyncProvider::dropbox},
        {"/home/ann/Library/CloudStorage/Dropbox-Personal", SyncProvider::dropbox},
        {"/home/ann/Google Drive/My Drive", SyncProvider::googleDrive},
        {"/home/ann/GoogleDrive", SyncProvider::googleDrive},
        {"/home/ann/Library/Application Support/com.google.drive/x", SyncProvider::googleDrive},
        {"/home/ann/OneDrive - Work", SyncProvider::oneDrive},
        {"/home/ann/Library/Containers/com.microsoft.skydrive/x", SyncProvider::oneDrive},
        {"/home/ann/Box/Sync", SyncProvider::box},
        {"/home/ann/Library/CloudStorage/Box-Box/x", SyncProvider::box},
        {"/home/ann/Library/Application Support/net.box/x", SyncProvider::box},
        {"/home/ann/Box", SyncProvider::otherFolder},
        {"/home/ann/Boxes/Sync", SyncProvider::otherFolder},
        {"/home/ann/Sync/Tolvane", SyncProvider::otherFolder},
        {"/home/ann/x/../Box/./Sync", SyncProvider::box},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SyncProvider::detect(QString::fromUtf8(c.path)), c.expected);
    }
}

} // namespace
