#include "MyFilesSyncKit/CloudLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString cloudDocs = QStringLiteral("/home/u/Library/Mobile Documents/com~apple~CloudDocs");
const QString storage = QStringLiteral("/home/u/Library/CloudStorage");

CloudReference drive(QStringList path)
{
    return {CloudProvider::iCloudDrive(), std::move(path)};
}
CloudReference app(const QString& name, QStringList path)
{
    return {CloudProvider::iCloudAppFolder(name), std::move(path)};
}
CloudReference provider(const QString& name, QStringList path)
{
    return {CloudProvider::fileProvider(name), std::move(path)};
}

QString describe(const std::optional<CloudReference>& reference)
{
    if (!reference)
        return QStringLiteral("none");
    return QStringLiteral("%1:%2/%3")
        .arg(static_cast<int>(reference->provider.kind()))
        .arg(reference->provider.name(), reference->path.join(QLatin1Char('|')));
}

TEST(CloudLocationTest, ReferencesOfTheProviderLayouts)
{
    struct Case {
        QString path;
        std::optional<CloudReference> expected;
    };
    const QString mobile = QStringLiteral("/home/u/Library/Mobile Documents");
    const Case cases[] = {
        {cloudDocs + QStringLiteral("/Work/Report.docx"),
         drive({QStringLiteral("Work"), QStringLiteral("Report.docx")})},
        {cloudDocs, drive({})},
        {storage + QStringLiteral("/Dropbox/Local/Invoice.pdf"),
         provider(QStringLiteral("Dropbox"),
                  {QStringLiteral("Local"), QStringLiteral("Invoice.pdf")})},
        {storage + QStringLiteral("/Dropbox"), provider(QStringLiteral("Dropbox"), {})},
        {storage, std::nullopt},
        {mobile + QStringLiteral("/C/Documents/Plan.pdf"),
         app(QStringLiteral("C"), {QStringLiteral("Plan.pdf")})},
        {mobile + QStringLiteral("/C/Plan.pdf"),
         app(QStringLiteral("C"), {QStringLiteral("Plan.pdf")})},
        {mobile + QStringLiteral("/C/Drafts/Plan.pdf"),
         app(QStringLiteral("C"), {QStringLiteral("Drafts"), QStringLiteral("Plan.pdf")})},
        {mobile + QStringLiteral("/C/Documents"), app(QStringLiteral("C"), {})},
        {mobile + QStringLiteral("/X/Library/Mobile Documents/com~apple~CloudDocs/A"),
         drive({QStringLiteral("A")})},
        {mobile, std::nullopt},
        {QStringLiteral("/home/u/Documents/Plan.pdf"), std::nullopt},
        {cloudDocs + QStringLiteral("/Work/../Other/./Plan.pdf"),
         drive({QStringLiteral("Other"), QStringLiteral("Plan.pdf")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const auto reference = CloudLocation::reference(c.path, {});
        EXPECT_EQ(describe(reference), describe(c.expected));
        EXPECT_EQ(reference, c.expected);
    }
}

TEST(CloudLocationTest, ProvidersCompareNamesAndServices)
{
    const auto work = CloudProvider::fileProvider(QStringLiteral("Dropbox-Work"));
    EXPECT_TRUE(work.matches(CloudProvider::fileProvider(QStringLiteral("DROPBOX"))));
    EXPECT_TRUE(CloudProvider::fileProvider(QStringLiteral("Dropbox"))
                    .matches(CloudProvider::fileProvider(QStringLiteral("dropbox"))));
    EXPECT_FALSE(work.matches(CloudProvider::fileProvider(QStringLiteral("Box"))));
    EXPECT_FALSE(work == CloudProvider::fileProvider(QStringLiteral("Dropbox")));
    EXPECT_FALSE(CloudProvider::iCloudAppFolder(QStringLiteral("iCloud~Notes"))
                     .matches(CloudProvider::iCloudAppFolder(QStringLiteral("icloud~notes"))));
    EXPECT_FALSE(CloudProvider::iCloudDrive().matches(CloudProvider::fileProvider(QString())));
    // Composed and decomposed accents name one folder.
    const QString composed = QString::fromUtf8("Caf\u00e9");
    const QString decomposed = QString::fromUtf8("Cafe\u0301");
    EXPECT_EQ(provider(composed, {composed}), provider(decomposed, {decomposed}));
    EXPECT_EQ(qHash(provider(composed, {composed})), qHash(provider(decomposed, {decomposed})));

    struct Case {
        CloudProvider provider;
        const char* service;
        const char* displayName;
    };
    const Case cases[] = {
        {CloudProvider::fileProvider(QStringLiteral("GoogleDrive-Personal")), "GoogleDrive",
         "Google Drive"},
        {CloudProvider::fileProvider(QStringLiteral("OneDrive-Work")), "OneDrive", "OneDrive"},
        {CloudProvider::fileProvider(QStringLiteral("---")), "---", "---"},
        {CloudProvider::iCloudAppFolder(QStringLiteral("iCloud~Notes")), "iCloud", "Notes"},
        {CloudProvider::iCloudAppFolder(QString()), "iCloud", "iCloud Drive"},
        {CloudProvider::iCloudDrive(), "iCloud", "iCloud Drive"},
        {CloudProvider::fileProvider(CloudFolder::syncthingName(QStringLiteral("abcd-1234"))),
         "Syncthing.abcd1234", "Syncthing.abcd1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayName);
        EXPECT_EQ(c.provider.service(), QString::fromUtf8(c.service));
        EXPECT_EQ(c.provider.displayName(), QString::fromUtf8(c.displayName));
    }
}

TEST(CloudLocationTest, InsideNeedsMatchingProviderAndLeadingComponents)
{
    const auto projects = drive({QStringLiteral("Projects")});
    EXPECT_TRUE(drive({QStringLiteral("Projects"), QStringLiteral("Plan.pdf")}).isInside(projects));
    EXPECT_TRUE(projects.isInside(projects));
    EXPECT_TRUE(projects.isInside(drive({})));
    EXPECT_FALSE(drive({}).isInside(projects));
    EXPECT_FALSE(drive({QStringLiteral("Other")}).isInside(projects));
    EXPECT_TRUE(provider(QStringLiteral("Dropbox"), {QStringLiteral("W")})
                    .isInside(provider(QStringLiteral("Dropbox-Personal"), {})));
}

TEST(CloudLocationTest, UrlUnderARootRefusesWhatWouldLeaveIt)
{
    const QString root = QStringLiteral("/tmp/nowhere-root/Nextcloud");
    const auto rootReference = provider(QStringLiteral("Nextcloud"), {});
    struct Case {
        const char* name;
        CloudReference reference;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"file below",
         provider(QStringLiteral("Nextcloud"),
                  {QStringLiteral("Work"), QStringLiteral("Plan.pdf")}),
         root + QStringLiteral("/Work/Plan.pdf")},
        {"the root itself", provider(QStringLiteral("Nextcloud"), {}), root},
        {"account suffix", provider(QStringLiteral("nextcloud-home"), {QStringLiteral("A")}),
         root + QStringLiteral("/A")},
        {"other provider", provider(QStringLiteral("Dropbox"), {QStringLiteral("A")}),
         std::nullopt},
        {"dot dot",
         provider(QStringLiteral("Nextcloud"), {QStringLiteral(".."), QStringLiteral("x")}),
         std::nullopt},
        {"dot", provider(QStringLiteral("Nextcloud"), {QStringLiteral(".")}), std::nullopt},
        {"empty", provider(QStringLiteral("Nextcloud"), {QString()}), std::nullopt},
        {"slash", provider(QStringLiteral("Nextcloud"), {QStringLiteral("a/../../etc")}),
         std::nullopt},
        {"nul",
         provider(QStringLiteral("Nextcloud"),
                  {QStringLiteral("a") + QChar(0) + QStringLiteral("b")}),
         std::nullopt},
        {"not inside", drive({QStringLiteral("A")}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CloudLocation::url(c.reference, root, rootReference), c.expected);
    }
    // Only the components beyond the root are the peer's; the root's own are checked by match.
    EXPECT_EQ(CloudLocation::url(drive({QStringLiteral("Projects"), QStringLiteral("Notes.txt")}),
                                 QStringLiteral("/r/Projects"),
                                 drive({QStringLiteral("Projects")})),
              QStringLiteral("/r/Projects/Notes.txt"));
}

class CloudFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        home = QDir(temp.path()).canonicalPath();
        for (const char* folder :
             {"Nextcloud/Work", "Dropbox/Team", "Sync/Photos/Trip", "Outside", "Real/Box"})
            ASSERT_TRUE(QDir().mkpath(home + QLatin1Char('/') + QLatin1String(folder)));
        ASSERT_TRUE(
            QFile::link(home + QStringLiteral("/Real/Box"), home + QStringLiteral("/Linked")));
        ASSERT_TRUE(QFile::link(home + QStringLiteral("/Outside"),
                                home + QStringLiteral("/Nextcloud/Work/Escape")));
        folders = {
            {QStringLiteral("Nextcloud"), home + QStringLiteral("/Nextcloud")},
            {QStringLiteral("Dropbox"), home + QStringLiteral("/Dropbox")},
            {CloudFolder::syncthingName(QStringLiteral("abcd-12-ef")),
             home + QStringLiteral("/Sync")},
            {CloudFolder::syncthingName(QStringLiteral("photo-s")),
             home + QStringLiteral("/Sync/Photos")},
            {QStringLiteral("ownCloud"), home + QStringLiteral("/Linked")},
        };
    }
    QTemporaryDir temp;
    QString home;
    QList<CloudFolder> folders;
};

TEST_F(CloudFoldersTest, LinuxSyncFoldersAreFileProvidersDeepestFirst)
{
    struct Case {
        QString path;
        std::optional<CloudReference> expected;
    };
    const Case cases[] = {
        {home + QStringLiteral("/Nextcloud/Work/Plan.pdf"),
         provider(QStringLiteral("Nextcloud"),
                  {QStringLiteral("Work"), QStringLiteral("Plan.pdf")})},
        {home + QStringLiteral("/Nextcloud"), provider(QStringLiteral("Nextcloud"), {})},
        {home + QStringLiteral("/Dropbox/Team"),
         provider(QStringLiteral("Dropbox"), {QStringLiteral("Team")})},
        {home + QStringLiteral("/Sync/Notes.txt"),
         provider(QStringLiteral("Syncthing.abcd12ef"), {QStringLiteral("Notes.txt")})},
        {home + QStringLiteral("/Sync/Photos/Trip"),
         provider(QStringLiteral("Syncthing.photos"), {QStringLiteral("Trip")})},
        // A symbolic link resolves first: the link to a cloud root is in it, and the root
        // registered through a link is where the link points.
        {home + QStringLiteral("/Real/Box/a.txt"),
         provider(QStringLiteral("ownCloud"), {QStringLiteral("a.txt")})},
        {home + QStringLiteral("/Linked/b.txt"),
         provider(QStringLiteral("ownCloud"), {QStringLiteral("b.txt")})},
        // A link out of a cloud folder leads where it points: outside.
        {home + QStringLiteral("/Nextcloud/Work/Escape/c.txt"), std::nullopt},
        {home + QStringLiteral("/NextcloudOther/x"), std::nullopt},
        {home + QStringLiteral("/Outside"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(describe(CloudLocation::reference(c.path, folders)), describe(c.expected));
    }
    CloudLocation::setCloudFolders(folders);
    EXPECT_EQ(CloudLocation::reference(home + QStringLiteral("/Dropbox")),
              provider(QStringLiteral("Dropbox"), {}));
    CloudLocation::setCloudFolders({});
    EXPECT_FALSE(CloudLocation::reference(home + QStringLiteral("/Dropbox")));
}

TEST_F(CloudFoldersTest, ASymbolicLinkInsideARootCannotLeadAPeerOutOfIt)
{
    const auto rootReference = provider(QStringLiteral("Nextcloud"), {});
    const QString root = home + QStringLiteral("/Nextcloud");
    EXPECT_FALSE(CloudLocation::url(
        provider(QStringLiteral("Nextcloud"), {QStringLiteral("Work"), QStringLiteral("Escape")}),
        root, rootReference));
    EXPECT_FALSE(CloudLocation::url(
        provider(QStringLiteral("Nextcloud"),
                 {QStringLiteral("Work"), QStringLiteral("Escape"), QStringLiteral("x")}),
        root, rootReference));
    EXPECT_EQ(CloudLocation::url(provider(QStringLiteral("Nextcloud"), {QStringLiteral("Work")}),
                                 root, rootReference),
              root + QStringLiteral("/Work"));
    // A root reached through a link is fine: only leaving it counts.
    EXPECT_EQ(CloudLocation::url(provider(QStringLiteral("ownCloud"), {QStringLiteral("z")}),
                                 home + QStringLiteral("/Linked"),
                                 provider(QStringLiteral("ownCloud"), {})),
              home + QStringLiteral("/Linked/z"));
}

} // namespace
