#include "Platform/CloudFolders.h"

#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class CloudFoldersDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        home = temp.path();
    }
    void write(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = home + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void folder(const QString& relative) const
    {
        QDir().mkpath(home + QLatin1Char('/') + relative);
    }
    QTemporaryDir temp;
    QString home;
};

TEST_F(CloudFoldersDiscoveryTest, DefaultFoldersCountOnlyWhenTheyExist)
{
    EXPECT_TRUE(CloudFolders::discoverUnder(home).isEmpty());
    folder(QStringLiteral("Nextcloud"));
    folder(QStringLiteral("Dropbox"));
    EXPECT_EQ(CloudFolders::discoverUnder(home),
              (QList<CloudFolders::Folder>{
                  {QStringLiteral("Nextcloud"), home + QStringLiteral("/Nextcloud")},
                  {QStringLiteral("Dropbox"), home + QStringLiteral("/Dropbox")}}));
}

TEST_F(CloudFoldersDiscoveryTest, EnginesSettingsNameTheirFolders)
{
    folder(QStringLiteral("Cloud/Work"));
    folder(QStringLiteral("Box/Personal"));
    folder(QStringLiteral("Sync"));
    folder(QStringLiteral("Photos"));
    folder(QStringLiteral("Nextcloud")); // the settings name another folder: this one is not it
    write(
        QStringLiteral(".config/Nextcloud/nextcloud.cfg"),
        "[Accounts]\n0\\Folders\\1\\localPath=" + (home + QStringLiteral("/Cloud/Work/")).toUtf8() +
            "\n0\\Folders\\2\\localPath=/does/not/exist\n");
    write(QStringLiteral(".dropbox/info.json"),
          R"({"personal": {"path": ")" + (home + QStringLiteral("/Box/Personal")).toUtf8() +
              R"("}})");
    write(QStringLiteral(".local/state/syncthing/config.xml"),
          R"(<configuration><folder id="abcd-1234" label="Default" path="~/Sync"></folder>
             <folder id="ph-otos" path=")" +
              (home + QStringLiteral("/Photos")).toUtf8() + R"("/>
             <folder id="gone" path="~/Gone"/></configuration>)");
    EXPECT_EQ(CloudFolders::discoverUnder(home),
              (QList<CloudFolders::Folder>{
                  {QStringLiteral("Nextcloud"), home + QStringLiteral("/Cloud/Work")},
                  {QStringLiteral("Dropbox"), home + QStringLiteral("/Box/Personal")},
                  {QStringLiteral("Syncthing.abcd1234"), home + QStringLiteral("/Sync")},
                  {QStringLiteral("Syncthing.photos"), home + QStringLiteral("/Photos")},
              }));
}

TEST_F(CloudFoldersDiscoveryTest, AFolderIsCarriedOnlyFromInsideAKnownProgramsFolder)
{
    folder(QStringLiteral("Sync/Tolvane"));
    folder(QStringLiteral("Sync/Work/Tolvane"));
    folder(QStringLiteral("Syncing"));
    folder(QStringLiteral("Elsewhere"));
    ASSERT_TRUE(QFile::link(home + QStringLiteral("/Sync"), home + QStringLiteral("/Linked")));
    const QList<CloudFolders::Folder> folders{
        {QStringLiteral("Syncthing.default"), home + QStringLiteral("/Sync")},
        {QStringLiteral("Syncthing.work"), home + QStringLiteral("/Sync/Work/")},
        {QStringLiteral("Broken"), QStringLiteral("relative/Sync")},
    };
    struct Case {
        const char* name;
        QString path;
        std::optional<QString> carrier;
    };
    const Case cases[] = {
        {"the program's folder itself", home + QStringLiteral("/Sync"),
         QStringLiteral("Syncthing.default")},
        {"a folder inside it", home + QStringLiteral("/Sync/Tolvane"),
         QStringLiteral("Syncthing.default")},
        {"a folder not made yet inside it", home + QStringLiteral("/Sync/Later/Tolvane"),
         QStringLiteral("Syncthing.default")},
        {"the innermost of two", home + QStringLiteral("/Sync/Work/Tolvane"),
         QStringLiteral("Syncthing.work")},
        {"through a link to it", home + QStringLiteral("/Linked/Tolvane"),
         QStringLiteral("Syncthing.default")},
        {"a name that only begins the same", home + QStringLiteral("/Syncing"), std::nullopt},
        {"a folder elsewhere", home + QStringLiteral("/Elsewhere"), std::nullopt},
        {"the folder above it", home, std::nullopt},
        {"a relative path", QStringLiteral("relative/Sync"), std::nullopt},
        {"no path", QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto carrier = CloudFolders::carrierOf(c.path, folders);
        EXPECT_EQ(carrier ? std::optional(carrier->name) : std::nullopt, c.carrier);
    }
    EXPECT_FALSE(CloudFolders::carrierOf(home + QStringLiteral("/Sync"), {}));
}

} // namespace
