#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Support/SimPlatform.h"

#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QUrl accessibilityPane(QStringLiteral(
    "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"));

void click(FloatingPanel* panel, Qt::MouseButton button)
{
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, panel->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    panel->sendEvent(&press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, panel->mapToGlobal(at), button,
                        Qt::NoButton, Qt::NoModifier);
    panel->sendEvent(&release);
}

} // namespace

class SystemPromptTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        SystemPrompt::resetForTesting();
        // The desktop has this pane: its window follows the step-aside.
        sim.settingsPanes->openable = {accessibilityPane};
    }
    void TearDown() override
    {
        panels_.clear();
        SystemPrompt::resetForTesting();
        SimPlatformTest::TearDown();
    }
    FloatingPanel* panel(int level, bool visible = true)
    {
        auto made = std::make_unique<FloatingPanel>(QSize(120, 80), new QWidget,
                                                    std::make_shared<FloatingHitRegions>(), false);
        made->setLevel(level);
        if (visible)
            made->orderFrontRegardless();
        panels_.push_back(std::move(made));
        return panels_.back().get();
    }

    std::vector<std::unique_ptr<FloatingPanel>> panels_;
};

TEST_F(SystemPromptTest, VisiblePanelsStepAsideToLevelZeroAndKeepTheirOwnLevels)
{
    auto* a = panel(3);
    auto* b = panel(5);
    auto* hidden = panel(4, false);
    const int before = SystemPrompt::stepAsideCount();

    SystemPrompt::openSettings(accessibilityPane);
    EXPECT_EQ(a->level(), 0);
    EXPECT_EQ(b->level(), 0);
    EXPECT_EQ(a->levelBeforeStepAside(), 3);
    EXPECT_EQ(b->levelBeforeStepAside(), 5);
    EXPECT_EQ(hidden->level(), 4);
    EXPECT_EQ(hidden->levelBeforeStepAside(), std::nullopt);
    EXPECT_EQ(SystemPrompt::stepAsideCount(), before + 1);
    EXPECT_EQ(sim.settingsPanes->opened, QList<QUrl>{accessibilityPane});

    // A second step-aside before any click keeps the first levels, not 0.
    EXPECT_TRUE(SystemPrompt::stepAside());
    EXPECT_EQ(a->levelBeforeStepAside(), 3);
    EXPECT_EQ(b->levelBeforeStepAside(), 5);
    EXPECT_EQ(SystemPrompt::stepAsideCount(), before + 2);

    // A panel shown later keeps its own level.
    hidden->orderFrontRegardless();
    EXPECT_EQ(hidden->level(), 4);
}

TEST_F(SystemPromptTest, AClickOrBecomingKeyBringsEachPanelBackOnItsOwn)
{
    auto* a = panel(3);
    auto* b = panel(5);
    auto* c = panel(2);
    SystemPrompt::stepAside();

    click(a, Qt::RightButton); // only a left click counts
    EXPECT_EQ(a->level(), 0);
    click(a, Qt::LeftButton);
    EXPECT_EQ(a->level(), 3);
    EXPECT_EQ(a->levelBeforeStepAside(), std::nullopt);
    EXPECT_EQ(b->level(), 0);
    EXPECT_EQ(c->level(), 0);

    sim.panelWindows->requestKey(b, true);
    EXPECT_EQ(b->level(), 5);
    EXPECT_EQ(c->level(), 0);

    // A new step-aside records the panel's own level afresh.
    SystemPrompt::stepAside();
    EXPECT_EQ(a->levelBeforeStepAside(), 3);
    EXPECT_EQ(c->levelBeforeStepAside(), 2);
}

TEST_F(SystemPromptTest, UnderTheOverridePanelsStillStepAsideButNoPromptOrPaneFollows)
{
    setEnv(QStringLiteral("APP_STORE"), QStringLiteral("/tmp/scratch-store"));
    auto* a = panel(3);
    const int before = SystemPrompt::stepAsideCount();

    EXPECT_FALSE(SystemPrompt::stepAside());
    SystemPrompt::openSettings(accessibilityPane);
    EXPECT_EQ(SystemPrompt::stepAsideCount(), before + 2);
    EXPECT_EQ(a->level(), 0);
    EXPECT_TRUE(sim.settingsPanes->opened.isEmpty());
    EXPECT_TRUE(sim.workspace->opened.isEmpty());
}

TEST_F(SystemPromptTest, WithoutAURLOnlyTheStepAsideHappens)
{
    auto* a = panel(3);
    SystemPrompt::openSettings(std::nullopt);
    EXPECT_EQ(a->level(), 0);
    EXPECT_TRUE(sim.settingsPanes->opened.isEmpty());

    // A pane goes to the settings panes, anything else to the workspace; neither brings the
    // panels back.
    const QUrl page(QStringLiteral("https://tolvane.example/help"));
    SystemPrompt::openSettings(page);
    EXPECT_TRUE(sim.settingsPanes->opened.isEmpty());
    EXPECT_EQ(sim.workspace->opened, QList<QUrl>{page});
    SystemPrompt::openSettings(accessibilityPane);
    EXPECT_EQ(sim.settingsPanes->opened, QList<QUrl>{accessibilityPane});
    EXPECT_EQ(a->levelBeforeStepAside(), 3);
}

TEST_F(SystemPromptTest, TheOnboardingWindowDropsWithThePanelsWithoutARecordedLevel)
{
    auto* a = panel(3);
    auto* onboarding = panel(3);
    SystemPrompt::setOnboardingWindow([onboarding] { return onboarding; });
    SystemPrompt::stepAside();
    EXPECT_EQ(a->level(), 0);
    EXPECT_EQ(onboarding->level(), 0);
    EXPECT_EQ(onboarding->levelBeforeStepAside(), std::nullopt);
}

TEST_F(SystemPromptTest, ARequestThatShowsNothingLeavesEveryWindowWhereItIs)
{
    const QUrl missingPane(QStringLiteral(
        "x-apple.systempreferences:com.apple.preference.security?Privacy_ListenEvent"));
    for (const bool isolated : {false, true}) {
        SCOPED_TRACE(isolated ? "isolated" : "plain");
        if (isolated)
            setEnv(QStringLiteral("APP_STORE"), QStringLiteral("/tmp/scratch-store"));
        auto* a = panel(3);
        auto* onboarding = panel(3);
        SystemPrompt::setOnboardingWindow([onboarding] { return onboarding; });
        const int before = SystemPrompt::stepAsideCount();

        EXPECT_EQ(SystemPrompt::stepAside(Platform::RequestShows::nothing), !isolated)
            << "the answer is whether the system may be asked, as for a prompt";
        // A pane this desktop lacks opens nothing: no window to keep clear.
        SystemPrompt::openSettings(missingPane);
        EXPECT_EQ(a->level(), 3);
        EXPECT_EQ(a->levelBeforeStepAside(), std::nullopt);
        EXPECT_EQ(onboarding->level(), 3);
        EXPECT_EQ(SystemPrompt::stepAsideCount(), before);
        EXPECT_EQ(sim.settingsPanes->opened, isolated ? QList<QUrl>{} : QList<QUrl>{missingPane})
            << "still asked for, so the log says it is missing";

        EXPECT_EQ(SystemPrompt::stepAside(Platform::RequestShows::window), !isolated);
        EXPECT_EQ(a->level(), 0);
        EXPECT_EQ(onboarding->level(), 0);
        EXPECT_EQ(SystemPrompt::stepAsideCount(), before + 1);
        SystemPrompt::setOnboardingWindow({});
        sim.settingsPanes->opened.clear();
    }
}
