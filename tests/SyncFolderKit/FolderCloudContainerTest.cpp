#include "Platform/linux/FolderCloudContainer.h"
#include "Platform/sim/Simulations.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString identifier = QStringLiteral("iCloud.com.varnoli.tolvane");

class FolderCloudContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        sim = Platform::sim::installSimulations();
        sim.paths->setRoot(home.path());
    }
    void TearDown() override { Platform::uninstall(); }

    QTemporaryDir home;
    Platform::sim::Installed sim{};
};

TEST_F(FolderCloudContainerTest, RootFollowsTheTestStoreThenTheChosenRootThenTheDataHome)
{
    const QString store = home.filePath(QStringLiteral("store"));
    const QString chosen = home.filePath(QStringLiteral("Syncthing/Tolvane"));
    const QString dataHome = home.path() + QStringLiteral("/.local/share");
    struct Case {
        const char* name;
        QHash<QString, QString> environment;
        QString expectedRoot;
    };
    const Case cases[] = {
        {"nothing set", {}, dataHome + QStringLiteral("/Tolvane/Cloud")},
        {"chosen root", {{QStringLiteral("TOLVANE_CLOUD_ROOT"), chosen}}, chosen},
        {"chosen root with a trailing slash",
         {{QStringLiteral("TOLVANE_CLOUD_ROOT"), chosen + u'/'}},
         chosen},
        {"relative chosen root is ignored",
         {{QStringLiteral("TOLVANE_CLOUD_ROOT"), QStringLiteral("Sync")}},
         dataHome + QStringLiteral("/Tolvane/Cloud")},
        {"empty chosen root is ignored",
         {{QStringLiteral("TOLVANE_CLOUD_ROOT"), QString()}},
         dataHome + QStringLiteral("/Tolvane/Cloud")},
        {"test store", {{QStringLiteral("APP_STORE"), store}}, store + QStringLiteral("/Cloud")},
        {"test store wins over the chosen root",
         {{QStringLiteral("APP_STORE"), store}, {QStringLiteral("TOLVANE_CLOUD_ROOT"), chosen}},
         store + QStringLiteral("/Cloud")},
        {"empty test store counts as unset",
         {{QStringLiteral("APP_STORE"), QString()}, {QStringLiteral("TOLVANE_CLOUD_ROOT"), chosen}},
         chosen},
    };
    Platform::linux_backend::FolderCloudContainer container;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.process->environment = c.environment;
        EXPECT_EQ(Platform::linux_backend::FolderCloudContainer::cloudRoot(), c.expectedRoot);
        const auto folder = container.rootFolder(identifier);
        ASSERT_TRUE(folder);
        EXPECT_EQ(*folder, c.expectedRoot + u'/' + identifier);
        EXPECT_TRUE(QFileInfo(*folder).isDir());
    }
}

TEST_F(FolderCloudContainerTest, APlainFolderHasNoUploadErrorsAndRefusesOddIdentifiers)
{
    Platform::linux_backend::FolderCloudContainer container;
    const auto folder = container.rootFolder(identifier);
    ASSERT_TRUE(folder);
    container.requestDownload(*folder + QStringLiteral("/Documents/KavoListSync/Peer.json"));
    EXPECT_FALSE(container.uploadingError(*folder + QStringLiteral("/Documents/x.json")));
    for (const char* odd : {"", "..", "../escape", "a/b"}) {
        SCOPED_TRACE(odd);
        EXPECT_FALSE(container.rootFolder(QString::fromUtf8(odd)));
    }
    // Only the container itself was made.
    EXPECT_EQ(QDir(home.path() + QStringLiteral("/.local/share/Tolvane/Cloud"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{identifier});
}

TEST_F(FolderCloudContainerTest, AContainerThatCannotBeMadeIsUnavailable)
{
    // A file where the cloud root's folder should be.
    QFile blocker(home.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sim.process->environment.insert(QStringLiteral("TOLVANE_CLOUD_ROOT"), blocker.fileName());
    EXPECT_FALSE(Platform::linux_backend::FolderCloudContainer().rootFolder(identifier));
}

} // namespace
