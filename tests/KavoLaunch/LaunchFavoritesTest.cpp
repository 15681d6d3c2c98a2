#include "KavoLaunchTestSupport.h"

#include "MyFilesSyncKit/MyFilesSyncPolicy.h"
#include "Platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

class LaunchFavoritesTest : public KavoLaunchTest {
protected:
    void SetUp() override
    {
        KavoLaunchTest::SetUp();
        defaults().setBool(LaunchFavorites::seededKey, true);
        calculator =
            entry(QStringLiteral("org.example.Calculator.desktop"), QStringLiteral("Calculator"));
        textEdit =
            entry(QStringLiteral("org.example.TextEdit.desktop"), QStringLiteral("TextEdit"));
        third = entry(QStringLiteral("org.example.Third.desktop"), QStringLiteral("Third"));
        text = write(home + QStringLiteral("/notes.txt"));
    }
    QString calculator, textEdit, third, text;
};

TEST_F(LaunchFavoritesTest, AddingAppsKeepsOrderSkipsNonProgramsAndMovesWithAnIndex)
{
    LaunchFavorites favorites(defaults());
    const QString outsideEntry =
        write(home + QStringLiteral("/Downloads/evil.desktop"),
              "[Desktop Entry]\nType=Application\nName=E\nExec=rm -rf ~\n");
    const QString tool = executable(home + QStringLiteral("/bin/tool"));
    EXPECT_EQ(favorites.addApps({calculator, textEdit, calculator, text, outsideEntry}), 2);
    EXPECT_EQ(paths(favorites.apps()),
              (QStringList{QStringLiteral("org.example.Calculator.desktop"),
                           QStringLiteral("org.example.TextEdit.desktop")}));
    EXPECT_EQ(favorites.apps().first().bundleID, QStringLiteral("org.example.Calculator.desktop"));

    EXPECT_EQ(favorites.addApps({tool}), 1) << "an executable elsewhere is a program";
    EXPECT_FALSE(favorites.apps().last().bundleID);
    EXPECT_EQ(favorites.addApps({textEdit}, 0), 0);
    EXPECT_EQ(paths(favorites.apps()).first(), QStringLiteral("org.example.TextEdit.desktop"));
    EXPECT_EQ(favorites.addApps({third}, 99), 1);
    EXPECT_EQ(paths(favorites.apps()).last(), QStringLiteral("org.example.Third.desktop"));

    struct Case {
        const char* name;
        QString path;
        int to;
        QStringList expected;
    };
    const QString a = calculator, b = textEdit, c = third;
    const QStringList abc{QFileInfo(a).fileName(), QFileInfo(b).fileName(),
                          QFileInfo(c).fileName()};
    const Case cases[] = {
        {"A to 2", a, 2, {abc[1], abc[2], abc[0]}},
        {"A to 5", a, 5, {abc[1], abc[2], abc[0]}},
        {"C to -1", c, -1, {abc[2], abc[0], abc[1]}},
        {"not listed", text, 0, abc},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LaunchFavorites fresh(defaults());
        fresh.replaceForTesting({{a, {}}, {b, {}}, {c, {}}}, {});
        fresh.moveApp(test.path, test.to);
        EXPECT_EQ(paths(fresh.apps()), test.expected);
    }
}

TEST_F(LaunchFavoritesTest, AListDecodesElementByElementAndKeepsTheBadOnesAside)
{
    QJsonArray items{QJsonObject{{QStringLiteral("path"), home + QStringLiteral("/a")},
                                 {QStringLiteral("browseByKind"), false}},
                     QJsonObject{{QStringLiteral("path"), home + QStringLiteral("/b")}},
                     QJsonObject{{QStringLiteral("path"), home + QStringLiteral("/c")},
                                 {QStringLiteral("browseByKind"), true},
                                 {QStringLiteral("syncID"), QStringLiteral("not a uuid")}},
                     QJsonObject{{QStringLiteral("path"), home + QStringLiteral("/d")},
                                 {QStringLiteral("browseByKind"), true},
                                 {QStringLiteral("syncID"),
                                  QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301")},
                                 {QStringLiteral("updatedAt"), 5.0}}};
    defaults().setValue(LaunchFavorites::itemsKey, items);
    LaunchFavorites favorites(defaults());
    EXPECT_EQ(names(favorites.items()), (QStringList{QStringLiteral("a"), QStringLiteral("d")}));
    ASSERT_TRUE(favorites.items()[0].syncID) << "a favourite without an id gets one";
    EXPECT_EQ(favorites.items()[0].updatedAt, LaunchFavorites::now());
    EXPECT_EQ(favorites.items()[1].updatedAt, 5.0) << "a present date stays";
    const auto aside = defaults().value(LaunchFavorites::itemsKey + QStringLiteral(".unreadable"));
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->toArray().size(), 2);
    EXPECT_EQ(defaults().value(LaunchFavorites::itemsKey)->toArray().size(), 2)
        << "saved once, with ids";

    // A second load finds the aside list and keeps it, without doubling it.
    LaunchFavorites again(defaults());
    EXPECT_EQ(defaults()
                  .value(LaunchFavorites::itemsKey + QStringLiteral(".unreadable"))
                  ->toArray()
                  .size(),
              2);
}

TEST_F(LaunchFavoritesTest, TheFirstRunAddsTheDownloadFolderOnce)
{
    defaults().remove(LaunchFavorites::seededKey);
    write(home + QStringLiteral("/.config/user-dirs.dirs"), "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    {
        LaunchFavorites favorites(defaults());
        ASSERT_EQ(favorites.items().size(), 1);
        EXPECT_EQ(favorites.items().first().path, home + QStringLiteral("/Fetched"));
        EXPECT_TRUE(favorites.items().first().browseByKind);
        favorites.removeItem(favorites.items().first().path);
    }
    LaunchFavorites later(defaults());
    EXPECT_TRUE(later.items().isEmpty());
}

TEST_F(LaunchFavoritesTest, ResolveFollowsAMoveNextDoorOutsideTheHome)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString root = outside.path();
    struct Case {
        const char* to;
    };
    // Up one folder, and into a neighbouring folder.
    for (const Case& c : {Case{"/MovedPlan.txt"}, Case{"/Elsewhere/Plan.txt"}}) {
        SCOPED_TRACE(c.to);
        LaunchFavorites favorites(defaults());
        favorites.replaceForTesting({}, {});
        const QString plan = write(root + QStringLiteral("/Projects/Plan.txt"));
        ASSERT_EQ(favorites.addItems({plan}), 1);
        const QString to = root + QString::fromLatin1(c.to);
        QDir().mkpath(QFileInfo(to).absolutePath());
        ASSERT_TRUE(QFile::rename(plan, to));
        EXPECT_EQ(favorites.resolve(favorites.items().first()), to);
    }
}

TEST_F(LaunchFavoritesTest, ResolveFollowsARenameAndAMove)
{
    LaunchFavorites favorites(defaults());
    const QString report = write(home + QStringLiteral("/Work/Report.pdf"));
    const QString other = write(home + QStringLiteral("/Work/Other.pdf"));
    ASSERT_EQ(favorites.addItems({report, report, other}), 2);
    const FavoriteItem item = favorites.items().first();
    EXPECT_FALSE(item.browseByKind);
    ASSERT_TRUE(item.bookmark);

    ASSERT_TRUE(QFile::rename(report, home + QStringLiteral("/Work/Renamed.pdf")));
    EXPECT_EQ(favorites.resolve(item), home + QStringLiteral("/Work/Renamed.pdf"));
    EXPECT_EQ(favorites.items().first().path, home + QStringLiteral("/Work/Renamed.pdf"));
    EXPECT_EQ(favorites.items().first().updatedAt, item.updatedAt);
    EXPECT_EQ(favorites.items().first().syncID, item.syncID);

    QDir().mkpath(home + QStringLiteral("/Archive/2026"));
    ASSERT_TRUE(QFile::rename(home + QStringLiteral("/Work/Renamed.pdf"),
                              home + QStringLiteral("/Archive/2026/Moved.pdf")));
    EXPECT_EQ(favorites.resolve(favorites.items().first()),
              home + QStringLiteral("/Archive/2026/Moved.pdf"));
    EXPECT_EQ(favorites.items().first().path, home + QStringLiteral("/Archive/2026/Moved.pdf"));

    // Moved onto another favourite's place: the place is answered, nothing is stored.
    const QString moved = home + QStringLiteral("/Archive/2026/Moved.pdf");
    ASSERT_TRUE(QFile::remove(other));
    ASSERT_TRUE(QFile::rename(moved, other));
    EXPECT_EQ(favorites.resolve(favorites.items().first()), other);
    EXPECT_EQ(favorites.items().first().path, moved);
    ASSERT_TRUE(QFile::rename(other, moved));

    QFile::remove(home + QStringLiteral("/Archive/2026/Moved.pdf"));
    EXPECT_FALSE(favorites.resolve(favorites.items().first())) << "deleted: missing";
    EXPECT_TRUE(favorites.isShown(favorites.items().first()))
        << "a missing local favourite stays listed";
}

TEST_F(LaunchFavoritesTest, CloudFavouritesPublishRecordsAndTombstones)
{
    useNextcloud();
    const QString local = write(home + QStringLiteral("/Local/A.pdf"));
    const QString cloudFolder = folder(home + QStringLiteral("/Nextcloud/B"));
    const QString gone = home + QStringLiteral("/Nextcloud/C");
    LaunchFavorites favorites(defaults());
    favorites.replaceForTesting(
        {},
        {{local, {}, false, {}, {}}, {cloudFolder, {}, false, {}, {}}, {gone, {}, true, {}, {}}});
    const double now = LaunchFavorites::now();
    const auto records = favorites.syncRecords(now);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].displayName, QStringLiteral("B"));
    EXPECT_EQ(records[0].sortOrder, 1);
    EXPECT_EQ(records[0].kind, MyFilesSyncedRecord::Kind::folder);
    EXPECT_EQ(records[0].reference.provider,
              CloudProvider::fileProvider(QStringLiteral("Nextcloud")));
    EXPECT_EQ(records[1].sortOrder, 2);
    EXPECT_EQ(records[1].kind, MyFilesSyncedRecord::Kind::folder) << "missing, browsed by kind";
    EXPECT_FALSE(favorites.isShown(favorites.items()[2])) << "a missing cloud favourite is hidden";

    favorites.removeItem(local);
    EXPECT_TRUE(favorites.tombstones().isEmpty()) << "never published, nothing to tell";
    favorites.removeItem(cloudFolder);
    favorites.removeItem(gone);
    ASSERT_EQ(favorites.tombstones().size(), 2);
    const auto& tombstone = favorites.tombstones().first();
    EXPECT_EQ(tombstone.kind, MyFilesSyncedRecord::Kind::document);
    EXPECT_EQ(tombstone.sortOrder, 0);
    EXPECT_FALSE(tombstone.browseByKind);
    EXPECT_EQ(tombstone.updatedAt, tombstone.deletedAt);

    // Exactly thirty days old is published; a second older is not, and stays stored.
    EXPECT_EQ(favorites.syncRecords(now + 2'592'000).size(), 2);
    EXPECT_EQ(favorites.syncRecords(now + 2'592'001).size(), 0);
    LaunchFavorites reloaded(defaults());
    EXPECT_EQ(reloaded.tombstones(), favorites.tombstones());
}

TEST_F(LaunchFavoritesTest, ACloudFavouriteMovedOutOfItsProviderIsMissing)
{
    useNextcloud();
    const QString plan = write(home + QStringLiteral("/Nextcloud/Plan.pdf"));
    LaunchFavorites favorites(defaults());
    favorites.addItems({plan});
    ASSERT_TRUE(QFile::rename(plan, home + QStringLiteral("/Plan.pdf")));
    EXPECT_FALSE(favorites.resolve(favorites.items().first()));
    EXPECT_EQ(favorites.items().first().path, plan) << "stored unchanged";

    const QString localID = write(home + QStringLiteral("/Local.pdf"));
    favorites.addItems({localID});
    favorites.applyRemoteRemovals({*favorites.items()[1].syncID});
    EXPECT_EQ(favorites.items().size(), 2) << "another device never removes a local favourite";
    favorites.applyRemoteRemovals({*favorites.items()[0].syncID});
    EXPECT_EQ(names(favorites.items()), QStringList{QStringLiteral("Local.pdf")});
}

TEST_F(LaunchFavoritesTest, AFaveAppStartsAsItsEntrySaysOrBeepsWhenItCannot)
{
    const QString viewer = entry(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"),
                                 QStringLiteral(R"(viewer --title "a; rm -rf ~")"));
    const QString broken = entry(QStringLiteral("broken.desktop"), QStringLiteral("Broken"),
                                 QStringLiteral(R"(viewer "unbalanced)"));
    LaunchFavorites favorites(defaults());
    favorites.addApps({viewer, broken});
    ASSERT_EQ(favorites.apps().size(), 2);
    EXPECT_TRUE(AppActions::launch(favorites.apps()[0]));
    ASSERT_EQ(sim.applications->launched.size(), 1);
    EXPECT_EQ(
        sim.applications->launched[0].command,
        (Platform::DesktopEntries::Command{
            QStringLiteral("viewer"), {QStringLiteral("--title"), QStringLiteral("a; rm -rf ~")}}));
    EXPECT_FALSE(AppActions::launch(favorites.apps()[1]));
    EXPECT_EQ(sim.applications->launched.size(), 1);
    EXPECT_TRUE(std::any_of(sim.log->entries.begin(), sim.log->entries.end(), [](const auto& e) {
        return e.message.contains(QStringLiteral("unbalanced quote"));
    }));

    sim.applications->setRunning({QStringLiteral("viewer.desktop")});
    EXPECT_EQ(favorites.running(), QSet<QString>{QStringLiteral("viewer.desktop")});
    EXPECT_TRUE(AppActions::launch(favorites.apps()[0]));
    EXPECT_EQ(sim.applications->raised, QStringList{QStringLiteral("viewer.desktop")});

    QString overridden;
    FaveAppLauncher::install(
        std::make_shared<ScriptedFaveAppLauncher>([&](const QString& path) { overridden = path; }));
    AppActions::launch(favorites.apps()[1]);
    FaveAppLauncher::install(nullptr);
    EXPECT_EQ(overridden, broken);
}

} // namespace

TEST_F(LaunchFavoritesTest,
       RunningMarksFollowProgramsAsTheyStartAndQuitAndAnUnchangedLookReadsNoEntry)
{
    LaunchFavorites favorites(defaults());
    favorites.addApps({calculator, textEdit});
    const QString calc = QStringLiteral("org.example.Calculator.desktop");
    const QString other = QStringLiteral("org.example.Third.desktop");
    int told = 0;
    QObject::connect(&favorites, &LaunchFavorites::runningChanged, [&] { ++told; });

    sim.applications->setRunning({calc});
    EXPECT_EQ(favorites.running(), QSet<QString>{calc}) << "marked as it starts, with no look";
    EXPECT_EQ(told, 1);

    // What each showing of the launcher asks for.
    const int reads = sim.applications->entryReads;
    for (int i = 0; i < 3; ++i)
        favorites.refreshRunning();
    EXPECT_EQ(sim.applications->entryReads, reads) << "nothing changed: no entry is read again";
    EXPECT_EQ(told, 1);

    sim.applications->setRunning({calc, other});
    EXPECT_EQ(favorites.running(), QSet<QString>{calc}) << "a program that is no Fave App";
    favorites.addApps({third});
    EXPECT_EQ(favorites.running(), (QSet<QString>{calc, other}))
        << "an app added while it runs is marked at once";
    favorites.removeApp(calculator);
    EXPECT_EQ(favorites.running(), QSet<QString>{other}) << "a removed app is no longer marked";

    sim.applications->setRunning({});
    EXPECT_TRUE(favorites.running().isEmpty()) << "a program that quits loses its mark";
    EXPECT_EQ(told, 4);
}
