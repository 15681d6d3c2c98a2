#include "KavoLaunchTestSupport.h"

#include "KavoLaunch/FloatingLaunchState.h"
#include "KavoLaunch/RecentDocuments.h"
#include "Platform/UserDefaults.h"

#include "Support/WaitFor.h"

namespace {

class FloatingLaunchStateTest : public KavoLaunchTest {
protected:
    void SetUp() override
    {
        KavoLaunchTest::SetUp();
        defaults().setBool(LaunchFavorites::seededKey, true);
        favorites = std::make_unique<LaunchFavorites>(defaults());
        state =
            std::make_unique<FloatingLaunchState>(*favorites, std::make_unique<RecentDocuments>());
    }
    std::unique_ptr<LaunchFavorites> favorites;
    std::unique_ptr<FloatingLaunchState> state;
};

TEST_F(FloatingLaunchStateTest, SelectingTogglesAndLeavingFilesClosesTheFolders)
{
    const QString work = folder(home + QStringLiteral("/Work"));
    state->select(LaunchSection::files);
    state->browse(work, false);
    const auto browsed = state->browsing();
    ASSERT_TRUE(browsed);
    EXPECT_TRUE(browsed->index->isMonitoring());
    state->setKind(FileCategory::pdfs);
    state->select(LaunchSection::apps);
    EXPECT_EQ(state->section(), LaunchSection::apps);
    EXPECT_TRUE(state->stack().isEmpty());
    EXPECT_FALSE(browsed->index->isMonitoring()) << "a folder taken out stops";
    EXPECT_FALSE(state->kind());

    state->select(LaunchSection::files);
    state->browse(work, true);
    state->select(LaunchSection::files);
    EXPECT_FALSE(state->section());
    EXPECT_TRUE(state->stack().isEmpty());

    const int scroll = state->scrollRequest();
    state->back();
    EXPECT_EQ(state->scrollRequest(), scroll) << "back with nothing browsed changes nothing";
}

TEST_F(FloatingLaunchStateTest, ArrowsCycleThroughTheSectionsAndBackspaceGoesBack)
{
    struct Case {
        std::optional<LaunchSection> from;
        int key;
        LaunchSection to;
    };
    const Case cases[] = {
        {std::nullopt, Qt::Key_Left, LaunchSection::recents},
        {std::nullopt, Qt::Key_Right, LaunchSection::apps},
        {LaunchSection::recents, Qt::Key_Right, LaunchSection::apps},
        {LaunchSection::apps, Qt::Key_Left, LaunchSection::recents},
        {LaunchSection::apps, Qt::Key_Right, LaunchSection::files},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        state->setSection(c.from);
        EXPECT_TRUE(state->handleKey(c.key));
        EXPECT_EQ(state->section(), c.to);
    }
    state->setSection(LaunchSection::files);
    EXPECT_FALSE(state->handleKey(Qt::Key_Backspace)) << "nothing to go back from";
    state->browse(folder(home + QStringLiteral("/A")), false);
    state->setRecentKind(FileCategory::images);
    EXPECT_TRUE(state->handleKey(Qt::Key_Backspace));
    EXPECT_TRUE(state->stack().isEmpty());
    state->browse(folder(home + QStringLiteral("/A")), false);
    EXPECT_TRUE(state->handleKey(Qt::Key_Right));
    EXPECT_EQ(state->section(), LaunchSection::recents);
    EXPECT_TRUE(state->stack().isEmpty());
    EXPECT_EQ(state->recentKind(), FileCategory::images) << "an arrow keeps the recent kind";
    EXPECT_FALSE(state->handleKey(Qt::Key_A));
}

TEST_F(FloatingLaunchStateTest, AKindWithoutFilesFallsBackWithoutBeingForgotten)
{
    const QString mixed = folder(home + QStringLiteral("/Mixed"));
    write(mixed + QStringLiteral("/a.pdf"));
    const QString image =
        write(mixed + QStringLiteral("/b.png"), QByteArray::fromHex("89504e470d0a1a0a"));
    state->browse(mixed, true);
    const auto browse = *state->browsing();
    ASSERT_TRUE(waitFor([&] { return state->kinds(browse).size() == 2; }));
    state->setKind(FileCategory::images);
    EXPECT_EQ(state->shownKind(browse), FileCategory::images);
    QFile::remove(image);
    ASSERT_TRUE(waitFor([&] { return state->kinds(browse).size() == 1; }));
    EXPECT_EQ(state->shownKind(browse), FileCategory::pdfs);
    EXPECT_EQ(state->kind(), FileCategory::images);

    const QString empty = folder(home + QStringLiteral("/OnlyFolders/Sub"));
    state->browse(QFileInfo(empty).absolutePath(), true);
    const auto onlyFolders = *state->browsing();
    ASSERT_TRUE(waitFor([&] { return onlyFolders.index->status() == FolderIndex::Status::ready; }));
    EXPECT_TRUE(state->kinds(onlyFolders).isEmpty());
    EXPECT_FALSE(state->shownKind(onlyFolders));

    state->setRecentKind(FileCategory::screenshots);
    EXPECT_FALSE(state->shownRecentKind()) << "no screenshot in range: all kinds";
}

TEST_F(FloatingLaunchStateTest, SwitchingOffIsStoredAndAMissingKeyCountsAsOn)
{
    EXPECT_TRUE(state->isEnabled());
    state->setEnabled(false);
    EXPECT_EQ(defaults().optionalBool(QStringLiteral("kavoLaunch.enabled")), false);
    defaults().remove(QStringLiteral("kavoLaunch.enabled"));
    FloatingLaunchState other(*favorites, std::make_unique<RecentDocuments>());
    EXPECT_TRUE(other.isEnabled());
}

} // namespace
