#include "LaunchViewSupport.h"

#include "Files/FileActions.h"
#include "Files/FileCard.h"
#include "Floating/Panels/FloatingLayer.h"
#include "Floating/Pieces/CollectionCapsule.h"
#include "Floating/Pieces/FloatingCarouselView.h"
#include "Floating/Pieces/MessageCard.h"
#include "KavoLaunch/AddCard.h"
#include "KavoLaunch/AppCard.h"
#include "KavoLaunch/FavoritesGallery.h"
#include "KavoLaunch/FolderBar.h"
#include "KavoLaunch/FolderGallery.h"
#include "KavoLaunch/MissingCard.h"
#include "KavoLaunch/RecentsGallery.h"
#include "Platform/PanelWindows.h"
#include "Platform/RecentFiles.h"
#include "Platform/UserDefaults.h"

#include <QDialog>
#include <QMouseEvent>
#include <QTimer>

#include <functional>

namespace {

CollectionCapsule* capsule(FloatingKavoLaunchView* view, LaunchSection section)
{
    for (CollectionCapsule* c : view->capsules()) {
        if (c->property("section").toString() == LaunchSections::rawValue(section))
            return c;
    }
    return nullptr;
}

void click(QWidget* widget)
{
    const QPointF local(widget->width() / 2.0, widget->height() - 20.0);
    QMouseEvent press(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

TEST_F(LaunchViewTest, AFreshPanelShowsOnlyTheCapsulesAndControls)
{
    showLauncher();
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.capsules")));
    EXPECT_TRUE(waitFrame(QStringLiteral("launch.controls")));
    EXPECT_FALSE(hasFrame(QStringLiteral("launch.gallery")));
    ASSERT_TRUE(view());
    ASSERT_EQ(view()->capsules().size(), 3);
    for (CollectionCapsule* c : view()->capsules())
        EXPECT_FALSE(c->isSelected());
    EXPECT_TRUE(
        capsule(view(), LaunchSection::apps)->toolTip().contains(QStringLiteral("Show Fave Apps")));

    state->select(LaunchSection::apps);
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.gallery")));
    EXPECT_TRUE(waitFrame(QStringLiteral("launch.add")));
    EXPECT_TRUE(
        capsule(view(), LaunchSection::apps)->toolTip().contains(QStringLiteral("Hide Fave Apps")));
    auto* add = view()->findChild<AddCard*>();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), QStringLiteral("Add your favourite apps"));
    state->select(LaunchSection::apps);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hasFrame(QStringLiteral("launch.gallery")); }));
    EXPECT_TRUE(
        capsule(view(), LaunchSection::apps)->toolTip().contains(QStringLiteral("Show Fave Apps")));
}

// The launcher panel and the settings window stay above ordinary windows: a chooser stacked as
// one opens under them, where the user can neither see nor click it.
TEST_F(LaunchViewTest, BothChoosersOpenAboveTheLauncherPanel)
{
    auto& host = showLauncher();
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.capsules")));
    ASSERT_TRUE(host.panel());
    for (const bool apps : {false, true}) {
        SCOPED_TRACE(apps ? "apps" : "files and folders");
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(chooser);
            seen = true;
            auto& panels = Platform::panelWindows();
            const auto order = panels.stackingOrder();
            EXPECT_GT(order.indexOf(chooser), order.indexOf(host.panel()));
            EXPECT_EQ(panels.level(chooser), FloatingLayers::level(FloatingLayer::chooser));
            EXPECT_GT(panels.level(chooser), panels.level(host.panel()));
            EXPECT_TRUE(chooser->windowFlags() & Qt::WindowStaysOnTopHint);
            chooser->reject();
        });
        EXPECT_TRUE(LaunchFavorites::openPanel(apps).isEmpty());
        EXPECT_TRUE(seen);
    }
}

TEST_F(LaunchViewTest, AClickOnAnAppCardLaunchesItAndClosesThePanel)
{
    const QString viewer = entry(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"),
                                 QStringLiteral("viewer --new"));
    favorites->addApps({viewer});
    auto& host = showLauncher();
    state->select(LaunchSection::apps);
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.card.0")));
    auto* card = view()->findChild<AppCard*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name(), QStringLiteral("Viewer"));
    EXPECT_EQ(view()->findChild<AddCard*>()->text(), QStringLiteral("Add Apps"));
    EXPECT_EQ(view()->count(LaunchSection::apps), 1);
    click(card);
    ASSERT_EQ(sim.applications->launched.size(), 1);
    EXPECT_EQ(sim.applications->launched[0].command.program, QStringLiteral("viewer"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !host.isVisible(); }));

    // With close-after-use off the panel stays; a launch that cannot start leaves it too.
    defaults().setBool(QStringLiteral("kavoLaunch.closeAfterUse"), false);
    host.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view() && view()->findChild<AppCard*>(); }));
    click(view()->findChild<AppCard*>());
    EXPECT_EQ(sim.applications->launched.size(), 2);
    EXPECT_TRUE(host.isVisible());
}

TEST_F(LaunchViewTest, AnAppWhoseProgramIsNotInstalledIsShownMissingAndDoesNotStart)
{
    const QString gone = entry(QStringLiteral("gone.desktop"), QStringLiteral("Gone"),
                               QStringLiteral("gone"), "TryExec=no-such-program\n");
    favorites->addApps({gone});
    showLauncher();
    state->select(LaunchSection::apps);
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.card.0")));
    auto* card = view()->findChild<AppCard*>();
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->exists());
    EXPECT_TRUE(card->toolTip().contains(QStringLiteral("is no longer at")));
    click(card);
    EXPECT_TRUE(sim.applications->launched.isEmpty());
}

TEST_F(LaunchViewTest, MyFilesShowsFoundAndMissingFavouritesAndBrowsesAFolder)
{
    const QString work = folder(home + QStringLiteral("/Work"));
    write(work + QStringLiteral("/Plan.pdf"));
    write(work + QStringLiteral("/photo.png"), QByteArray::fromHex("89504e470d0a1a0a"));
    favorites->addItems({work, home + QStringLiteral("/Gone.pdf")});
    showLauncher();
    state->select(LaunchSection::files);
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.card.1")));
    EXPECT_TRUE(view()->findChild<MissingCard*>()) << "a favourite that is gone shows as missing";
    EXPECT_EQ(view()->count(LaunchSection::files), 2) << "a missing local favourite still counts";
    auto* card = view()->findChild<FileCard*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->entry().category, FileCategory::folders);

    state->browse(work, true);
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.folderbar")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->kinds(*state->browsing()).size() == 2; }));
    // The bar follows the index: Back, then one capsule per kind present, the first one shown.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* bar = view()->findChild<FolderBar*>();
        return bar && bar->findChildren<CollectionCapsule*>().size() == 3;
    }));
    const auto barCapsules = view()->findChild<FolderBar*>()->findChildren<CollectionCapsule*>();
    EXPECT_EQ(barCapsules[0]->title(), QStringLiteral("My Files & Folders"));
    EXPECT_TRUE(barCapsules[1]->isSelected());
    auto* gallery = view()->findChild<FolderGallery*>();
    ASSERT_TRUE(gallery);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return gallery->content() == FolderGallery::Content::cards; }));
    state->back();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hasFrame(QStringLiteral("launch.folderbar")); }));
    EXPECT_TRUE(view()->findChild<FavoritesGallery*>());
}

TEST_F(LaunchViewTest, RecentDocumentsCountsOnlyWhenReadyAndHandsAFileToItsProgram)
{
    const QString plan = write(home + QStringLiteral("/Plan.pdf"));
    const QString viewer = entry(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"),
                                 QStringLiteral("viewer %f"));
    write(home + QStringLiteral("/.config/mimeapps.list"),
          "[Default Applications]\napplication/pdf=viewer.desktop\n");
    showLauncher();
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.capsules")));
    state->select(LaunchSection::recents);
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.gallery")));
    EXPECT_EQ(view()->count(LaunchSection::recents), 0) << "an empty record reads as none opened";
    EXPECT_FALSE(hasFrame(QStringLiteral("launch.recentsbar"))) << "no bar without documents";
    EXPECT_EQ(view()->findChild<RecentsGallery*>()->content(), RecentsGallery::Content::empty);

    Platform::RecentFile recent;
    recent.path = plan;
    recent.mimeType = QStringLiteral("application/pdf");
    recent.lastUsed = sim.clock->nowValue.addSecs(-60);
    recent.exists = true;
    recent.isRegular = true;
    recent.size = 4;
    sim.recentFiles->setRecord(Platform::RecentFiles::Status::ready, {recent});
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.recentsbar")));
    EXPECT_EQ(view()->count(LaunchSection::recents), 1);
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.card.0")));
    auto* card = view()->findChild<FileCard*>();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->metadata().contains(QStringLiteral("Opened")));
    click(card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.applications->launched.size() == 1; }));
    EXPECT_EQ(sim.applications->launched[0].command,
              (Platform::DesktopEntries::Command{QStringLiteral("viewer"), {plan}}));
    EXPECT_TRUE(sim.workspace->opened.isEmpty()) << "handed to the named program, not the opener";
}

// The desktop's opener would read the same entry again, perhaps with less care: a command line
// that refuses the file ends the open with a beep, never a second try elsewhere.
TEST_F(LaunchViewTest, ADocumentItsProgramRefusesIsNotHandedToTheDesktopOpener)
{
    const QString plan = write(home + QStringLiteral("/x;touch PWNED;.pdf"));
    entry(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"),
          QStringLiteral("sh -c \"viewer $(cat %f)\""));
    write(home + QStringLiteral("/.config/mimeapps.list"),
          "[Default Applications]\napplication/pdf=viewer.desktop\n");
    showLauncher();
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.capsules")));
    state->select(LaunchSection::recents);
    Platform::RecentFile recent;
    recent.path = plan;
    recent.mimeType = QStringLiteral("application/pdf");
    recent.lastUsed = sim.clock->nowValue.addSecs(-60);
    recent.exists = true;
    recent.isRegular = true;
    sim.recentFiles->setRecord(Platform::RecentFiles::Status::ready, {recent});
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.card.0")));
    auto* card = view()->findChild<FileCard*>();
    ASSERT_TRUE(card);
    const int alerts = sim.sound->alerts;
    click(card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.sound->alerts == alerts + 1; }));
    EXPECT_TRUE(sim.applications->launched.isEmpty());
    EXPECT_TRUE(sim.workspace->opened.isEmpty());
}

} // namespace

// On a side edge the capsule column is one width whatever it shows: its section capsules and
// the capsules of a sub-bar fill it, so none grows or shrinks with a bold title or a section.
TEST_F(LaunchViewTest, OnASideEdgeEveryCapsuleFillsTheColumnInEverySection)
{
    const QString work = folder(home + QStringLiteral("/Work"));
    write(work + QStringLiteral("/Plan.pdf"));
    write(work + QStringLiteral("/photo.png"), QByteArray::fromHex("89504e470d0a1a0a"));
    favorites->addItems({work});
    FloatingToolSettings::shared().setEdgeChoice(
        FloatingToolSettings::EdgeChoice::custom(FloatingCollectionEdge::left),
        FloatingToolID::kavoLaunch);
    showLauncher();
    ASSERT_TRUE(waitFrame(QStringLiteral("launch.capsules")));
    const auto widths = [this] {
        QApplication::processEvents();
        QList<int> found;
        for (const CollectionCapsule* c : view()->findChildren<CollectionCapsule*>())
            if (c->isVisibleTo(view()))
                found << c->width();
        return found;
    };
    const int column = int(FloatingKavoLaunchView::columnWidth);
    struct Step {
        const char* name;
        std::function<void()> apply;
        qsizetype capsules;
    };
    const Step steps[] = {
        {"no section open", [] {}, 3},
        {"Fave Apps", [this] { state->select(LaunchSection::apps); }, 3},
        {"My Files & Folders", [this] { state->select(LaunchSection::files); }, 3},
        // Back, then one capsule per kind.
        {"a folder by kind", [this, work] { state->browse(work, true); }, 6},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply();
        ASSERT_TRUE(QTest::qWaitFor([&] { return widths().size() == step.capsules; }, 5000));
        EXPECT_EQ(widths(), QList<int>(step.capsules, column));
    }
}
