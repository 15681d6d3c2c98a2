#include "Platform/linux/files/FolderCloudContainer.h"
#include "Platform/sim/Simulations.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString identifier = QStringLiteral("iCloud.com.varnoli.tolvane");
using Container = Platform::linux_backend::FolderCloudContainer;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FolderCloudContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        sim = Platform::sim::installSimulations();
        sim.paths->setRoot(home.path());
    }
    void TearDown() override
    {
        Container::resetForTesting();
        Platform::uninstall();
    }

    QTemporaryDir home;
    Platform::sim::Installed sim{};
};

TEST_F(FolderCloudContainerTest, FolderFollowsTheTestStoreThenTheEnvironmentThenTheChoice)
{
    using Source = Platform::linux_backend::FolderCloudContainer::Source;
    const QString store = home.filePath(QStringLiteral("store"));
    const QString root = home.filePath(QStringLiteral("Syncthing/Tolvane"));
    const QString picked = home.filePath(QStringLiteral("Nextcloud/Tolvane"));
    const QString standard = home.path() + QStringLiteral("/.local/share/Tolvane/Sync");
    const QString rooted = root + u'/' + identifier;
    struct Case {
        const char* name;
        QHash<QString, QString> environment;
        std::optional<QString> chosen;
        QString expected;
        Source source;
    };
    const Case cases[] = {
        {"nothing set", {}, {}, standard, Source::standard},
        {"environment root",
         {{QStringLiteral("TOLVANE_CLOUD_ROOT"), root}},
         {},
         rooted,
         Source::environment},
        {"environment root with a trailing slash",
         {{QStringLiteral("TOLVANE_CLOUD_ROOT"), root + u'/'}},
         {},
         rooted,
         Source::environment},
        {"relative environment root is ignored",
         {{QStringLiteral("TOLVANE_CLOUD_ROOT"), QStringLiteral("Sync")}},
         {},
         standard,
         Source::standard},
        {"empty environment root is ignored",
         {{QStringLiteral("TOLVANE_CLOUD_ROOT"), QString()}},
         {},
         standard,
         Source::standard},
        {"chosen folder", {}, picked, picked, Source::chosen},
        {"environment root wins over the choice",
         {{QStringLiteral("TOLVANE_CLOUD_ROOT"), root}},
         picked,
         rooted,
         Source::environment},
        {"test store",
         {{QStringLiteral("APP_STORE"), store}},
         {},
         store + QStringLiteral("/Sync"),
         Source::testStore},
        {"test store wins over the environment root",
         {{QStringLiteral("APP_STORE"), store}, {QStringLiteral("TOLVANE_CLOUD_ROOT"), root}},
         {},
         store + QStringLiteral("/Sync"),
         Source::testStore},
        {"a test that chose a folder keeps it",
         {{QStringLiteral("APP_STORE"), store}},
         picked,
         picked,
         Source::chosen},
        {"empty test store counts as unset",
         {{QStringLiteral("APP_STORE"), QString()}, {QStringLiteral("TOLVANE_CLOUD_ROOT"), root}},
         {},
         rooted,
         Source::environment},
    };
    Platform::linux_backend::FolderCloudContainer container;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.process->environment = c.environment;
        Container::setChosenFolder(c.chosen);
        const auto location = Container::location(identifier);
        EXPECT_EQ(location.folder, c.expected);
        EXPECT_EQ(location.source, c.source);
        const auto folder = container.rootFolder(identifier);
        ASSERT_TRUE(folder);
        EXPECT_EQ(*folder, c.expected);
        EXPECT_TRUE(QFileInfo(*folder).isDir());
    }
    // Only a full path counts as a choice.
    Container::setChosenFolder(QStringLiteral("Sync"));
    EXPECT_FALSE(Container::chosenFolder());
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
    // Only the container itself was made, under a name of Tolvane's own.
    EXPECT_EQ(QDir(home.path() + QStringLiteral("/.local/share/Tolvane"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Sync")});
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

TEST_F(FolderCloudContainerTest, TheOldFolderMovesToTheNewNameAtLaunchLosingNothing)
{
    const QString old = Container::retiredFolder(identifier);
    const QString standard = Container::standardFolder();
    const QString clip = QStringLiteral("/Documents/ClipboardSync/here.json");
    const QString peer = QStringLiteral("/Documents/ClipboardSync/there.json");
    EXPECT_EQ(old, home.path() + QStringLiteral("/.local/share/Tolvane/Cloud/") + identifier);
    EXPECT_EQ(standard, home.path() + QStringLiteral("/.local/share/Tolvane/Sync"));

    // Nothing there: nothing done.
    EXPECT_TRUE(Container::adoptRetiredFolder(identifier).isEmpty());
    EXPECT_EQ(Container::location(identifier).source, Container::Source::standard);

    // Only the old folder holds files; empty folders where the new one goes give way.
    writeFile(old + clip, "mine");
    QDir().mkpath(standard + QStringLiteral("/Documents/KavoShare"));
    EXPECT_FALSE(Container::adoptRetiredFolder(identifier).isEmpty());
    EXPECT_EQ(contents(standard + clip), "mine");
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(old).path())) << "the empty Cloud folder goes too";
    EXPECT_EQ(Container::location(identifier).folder, standard);

    // Both hold files: both stay, and the old one stays in use.
    writeFile(old + peer, "theirs");
    EXPECT_FALSE(Container::adoptRetiredFolder(identifier).isEmpty());
    EXPECT_EQ(contents(old + peer), "theirs");
    EXPECT_EQ(contents(standard + clip), "mine");
    EXPECT_EQ(Container::location(identifier).folder, old);
    EXPECT_EQ(Container::location(identifier).source, Container::Source::retired);
    // Once the user moved it to the standard folder, that one is used again.
    Container::setChosenFolder(std::nullopt);
    EXPECT_EQ(Container::location(identifier).folder, standard);

    // A folder of the user's choice, or the environment's, is never touched.
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "chosen" : "environment");
        Container::resetForTesting();
        QFile::remove(standard + clip);
        if (chosen)
            Container::setChosenFolder(home.filePath(QStringLiteral("Picked")));
        else
            sim.process->environment.insert(QStringLiteral("TOLVANE_CLOUD_ROOT"),
                                            home.filePath(QStringLiteral("root")));
        EXPECT_TRUE(Container::adoptRetiredFolder(identifier).isEmpty());
        EXPECT_EQ(contents(old + peer), "theirs");
        sim.process->environment.clear();
    }
}

} // namespace
