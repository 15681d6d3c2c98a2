#include "Onboarding/OnboardingContent.h"
#include "Support/SimPlatform.h"

#include <QMap>

#include <gtest/gtest.h>

class OnboardingContentTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        OnboardingShortcuts::shared().activeText = [this](const QString& action) {
            return active.contains(action) ? std::optional<QString>(active.value(action))
                                           : std::nullopt;
        };
    }
    void TearDown() override
    {
        OnboardingShortcuts::shared().activeText = nullptr;
        SimPlatformTest::TearDown();
    }
    QMap<QString, QString> active;
};

TEST_F(OnboardingContentTest, ShortcutLabelsFollowTheActiveShortcuts)
{
    struct Case {
        const char* label;
        QMap<QString, QString> active;
        QString menuBarPoint;
        QString quickPastePoint;
        std::optional<QString> keyCaptionShortcut;
    };
    const QString menuBarEnd = QStringLiteral(". Right-click for Settings… and Quit Tolvane.");
    const QString pasteEnd =
        QStringLiteral(" paste your 2nd to 10th most recent copies straight away. Each entry "
                       "shows its shortcut.");
    const Case cases[] = {
        {"none active",
         {},
         QStringLiteral("**Tolvane** — click to open your tools") + menuBarEnd,
         QStringLiteral("**Quick Paste** — the Quick Paste shortcuts") + pasteEnd,
         std::nullopt},
        {"all active",
         {{"navigation", "Super+Alt+Space"},
          {"quickPaste1", "Super+Ctrl+1"},
          {"quickPaste9", "Super+Ctrl+9"}},
         QStringLiteral("**Tolvane** — click to open your tools (or press Super+Alt+Space)") +
             menuBarEnd,
         QStringLiteral("**Quick Paste** — Super+Ctrl+1 – Super+Ctrl+9") + pasteEnd,
         QStringLiteral("Super+Ctrl+1")},
        {"the range needs both ends",
         {{"quickPaste1", "Super+Ctrl+1"}},
         QStringLiteral("**Tolvane** — click to open your tools") + menuBarEnd,
         QStringLiteral("**Quick Paste** — the Quick Paste shortcuts") + pasteEnd,
         QStringLiteral("Super+Ctrl+1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        active = c.active;
        const auto menuBar = WelcomeSteps::points(WelcomeStep::menuBar);
        ASSERT_EQ(menuBar.size(), 2);
        EXPECT_EQ(menuBar[0].raw, c.menuBarPoint);
        EXPECT_TRUE(menuBar[0].image.has_value());
        const auto clipboard = TourChapters::points(TourChapter::clipboard);
        ASSERT_EQ(clipboard.size(), 3);
        EXPECT_EQ(clipboard[1].raw, c.quickPastePoint);
        const auto cues = TourChapters::cues(TourChapter::clipboard);
        ASSERT_EQ(cues.size(), 6);
        ASSERT_TRUE(cues[2].keys.has_value());
        EXPECT_EQ(cues[2].keys->text, QStringLiteral("Quick Paste"));
        EXPECT_EQ(cues[2].keys->shortcut, c.keyCaptionShortcut);
    }
}

TEST_F(OnboardingContentTest, StepsAndChaptersHaveTheirShapes)
{
    // Only the pictured steps have cues, only the explained ones points.
    struct Case {
        WelcomeStep step;
        int points;
        int cues;
    };
    const Case steps[] = {{WelcomeStep::welcome, 0, 7},
                          {WelcomeStep::menuBar, 2, 6},
                          {WelcomeStep::permissions, 0, 0},
                          {WelcomeStep::sync, 3, 3},
                          {WelcomeStep::getStarted, 0, 6}};
    for (const auto& c : steps) {
        SCOPED_TRACE(int(c.step));
        EXPECT_EQ(WelcomeSteps::points(c.step).size(), c.points);
        EXPECT_EQ(WelcomeSteps::cues(c.step).size(), c.cues);
        EXPECT_FALSE(WelcomeSteps::title(c.step).isEmpty());
    }
    for (int raw = -1; raw <= 13; ++raw) {
        const auto chapter = TourChapters::fromRawValue(raw);
        EXPECT_EQ(chapter.has_value(), raw >= 0 && raw <= 12) << raw;
        if (!chapter)
            continue;
        EXPECT_FALSE(TourChapters::points(*chapter).isEmpty());
        EXPECT_FALSE(TourChapters::cues(*chapter).isEmpty());
        for (const auto& cue : TourChapters::cues(*chapter))
            EXPECT_TRUE(cue.frame || cue.moment) << "every tour cue shows something";
    }
    EXPECT_EQ(TourChapters::allCases().size(), 13);
}

TEST_F(OnboardingContentTest, EveryBuildGivesFreshPointsWithTheSameTexts)
{
    const auto first = TourChapters::points(TourChapter::personalize);
    const auto second = TourChapters::points(TourChapter::personalize);
    ASSERT_EQ(first.size(), second.size());
    for (int i = 0; i < first.size(); ++i) {
        EXPECT_NE(first[i].id, second[i].id);
        EXPECT_EQ(first[i].raw, second[i].raw);
    }
}

TEST_F(OnboardingContentTest, TryItOpensWhatTheChapterIsAbout)
{
    struct Case {
        TourChapter chapter;
        TourTryIt tryIt;
        const char* title;
        std::optional<QString> shortcut;
    };
    const Case cases[] = {
        {TourChapter::clipboard, TourTryIt::forTool(FloatingToolID::clipboard), "Try It",
         QStringLiteral("clipboard")},
        {TourChapter::kavoList, TourTryIt::forTool(FloatingToolID::kavoList), "Try It",
         QStringLiteral("clipboard")},
        {TourChapter::shelf, TourTryIt::forShelf(), "Show the Shelf", std::nullopt},
        {TourChapter::kavoDock, TourTryIt::forSettings(SettingsTab::kavoDock), "Kavo Dock Settings",
         std::nullopt},
        {TourChapter::calculator, TourTryIt::forTool(FloatingToolID::calculator), "Try It",
         QStringLiteral("calculator")},
        {TourChapter::sounds, TourTryIt::forSettings(SettingsTab::keyboard), "Open Settings",
         std::nullopt},
        {TourChapter::personalize, TourTryIt::forSettings(SettingsTab::appearance), "Open Settings",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(TourChapters::title(c.chapter).toStdString());
        EXPECT_EQ(TourChapters::tryIt(c.chapter), c.tryIt);
        EXPECT_EQ(TourChapters::tryItTitle(c.chapter), QString::fromUtf8(c.title));
        EXPECT_EQ(TourChapters::shortcut(c.chapter), c.shortcut);
    }
}
