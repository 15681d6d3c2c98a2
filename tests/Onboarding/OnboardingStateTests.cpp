#include "Onboarding/OnboardingState.h"
#include "Platform/UserDefaults.h"
#include "Support/SimPlatform.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Welcome = OnboardingState::WelcomeStatus;

class OnboardingStateTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        ASSERT_TRUE(store.isValid());
        setEnv(QStringLiteral("APP_STORE"), store.path());
    }
    Platform::UserDefaults& defaults() { return Platform::userDefaults(); }
    void touch(const QString& name)
    {
        QFile file(QDir(store.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QTemporaryDir store;
};

TEST_F(OnboardingStateTest, TheLaunchDecisionFollowsTheRunTheStoredStatusAndEarlierData)
{
    const QString shipping = QStringLiteral("com.varnoli.tolvane");
    const QString other = QStringLiteral("com.varnoli.check");
    struct Case {
        const char* label;
        QString identity;
        QStringList arguments;
        std::optional<QString> stored;
        QStringList keys;
        QStringList files;
        std::optional<QString> expectedStored; // none: nothing was written
        QByteArray line;
    };
    const QByteArray notSeen = "ONBOARDING launch: welcome notSeen\n";
    const QByteArray existing = "ONBOARDING launch: welcome existingUser\n";
    const Case cases[] = {
        {"a fresh install", shipping, {}, {}, {}, {}, "notSeen", notSeen},
        {"only system keys",
         shipping,
         {},
         {},
         {"NSx", "AppleLocale", "com.apple.y"},
         {"x.txt"},
         "notSeen",
         notSeen},
        {"one setting of our own",
         shipping,
         {},
         {},
         {"clipboard.enabled"},
         {},
         "existingUser",
         existing},
        {"a feature store", shipping, {}, {}, {}, {"Clipboard.store"}, "existingUser", existing},
        {"a JSON file", shipping, {}, {}, {}, {"Timer.json"}, "existingUser", existing},
        {"a finished welcome stays",
         shipping,
         {},
         "completed",
         {"clipboard.enabled"},
         {"Timer.json"},
         "completed",
         "ONBOARDING launch: welcome completed\n"},
        {"an unknown name reads notSeen and stays",
         shipping,
         {},
         "bogus",
         {"clipboard.enabled"},
         {},
         "bogus",
         notSeen},
        {"a prototype launch decides too",
         other,
         {"--floating-tools"},
         {},
         {},
         {"Timer.json"},
         "existingUser",
         existing},
        {"the self-check runner stores nothing",
         shipping,
         {"--floating-selftest"},
         {},
         {},
         {},
         std::nullopt,
         ""},
        {"another build stores nothing", other, {}, {}, {}, {}, std::nullopt, ""},
        {"a simulated new install forgets a finished welcome",
         shipping,
         {"--onboarding-simulate-new-install"},
         "completed",
         {"clipboard.enabled"},
         {},
         "notSeen",
         "ONBOARDING launch: welcome notSeen (simulated new install)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        sim = Platform::sim::installSimulations();
        QTemporaryDir data;
        ASSERT_TRUE(data.isValid());
        setEnv(QStringLiteral("APP_STORE"), data.path());
        setIdentity(c.identity);
        setArguments(c.arguments);
        if (c.stored)
            defaults().setString(OnboardingState::statusKey, *c.stored);
        for (const auto& key : c.keys)
            defaults().setBool(key, true);
        for (const auto& name : c.files) {
            QFile file(QDir(data.path()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }

        OnboardingState::noteLaunch();

        EXPECT_EQ(defaults().string(OnboardingState::statusKey), c.expectedStored);
        EXPECT_EQ(sim.process->standardError, c.line);
        if (!c.stored && !c.expectedStored) {
            EXPECT_FALSE(defaults().contains(OnboardingState::dateKey));
        }
    }
}

TEST_F(OnboardingStateTest, ASecondLaunchKeepsTheFirstDecision)
{
    setIdentity(QStringLiteral("com.varnoli.tolvane"));
    OnboardingState::noteLaunch();
    ASSERT_EQ(OnboardingState::shared().welcomeStatus(), Welcome::notSeen);
    // Settings written in the meantime do not turn the new user into an existing one.
    defaults().setBool(QStringLiteral("clipboard.enabled"), true);
    touch(QStringLiteral("Clipboard.store"));
    OnboardingState::noteLaunch();
    EXPECT_EQ(defaults().string(OnboardingState::statusKey), QStringLiteral("notSeen"));
}

TEST_F(OnboardingStateTest, SkippingNeverUndoesAFinishedWelcome)
{
    struct Case {
        Welcome from;
        Welcome expected;
    };
    const Case cases[] = {
        {Welcome::notSeen, Welcome::skipped},
        {Welcome::existingUser, Welcome::skipped},
        {Welcome::skipped, Welcome::skipped},
        {Welcome::completed, Welcome::completed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(OnboardingState::rawValue(c.from).toStdString());
        OnboardingState state(defaults());
        state.set(c.from);
        sim.clock->nowValue = sim.clock->nowValue.addSecs(60);
        const double before = defaults().doubleValue(OnboardingState::dateKey);
        state.skipWelcome();
        EXPECT_EQ(state.welcomeStatus(), c.expected);
        EXPECT_EQ(defaults().string(OnboardingState::statusKey),
                  OnboardingState::rawValue(c.expected));
        // Skipping again re-stamps the date; a finished welcome is left untouched.
        EXPECT_EQ(defaults().doubleValue(OnboardingState::dateKey) > before,
                  c.expected == Welcome::skipped);
    }
}

TEST_F(OnboardingStateTest, StoresTheDateInSecondsSince2001AndTellsOnlyOfChanges)
{
    sim.clock->nowValue = QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC);
    OnboardingState state(defaults());
    QSignalSpy statusSpy(&state, &OnboardingState::welcomeStatusChanged);
    QSignalSpy chapterSpy(&state, &OnboardingState::lastTourChapterChanged);
    state.set(Welcome::notSeen);
    EXPECT_EQ(statusSpy.count(), 0);
    EXPECT_DOUBLE_EQ(defaults().doubleValue(OnboardingState::dateKey), 86400.0);
    state.set(Welcome::completed);
    EXPECT_EQ(statusSpy.count(), 1);

    state.setLastTourChapter(0);
    EXPECT_EQ(chapterSpy.count(), 0);
    EXPECT_TRUE(defaults().contains(OnboardingState::lastChapterKey)) << "rewritten anyway";
    state.setLastTourChapter(7);
    EXPECT_EQ(chapterSpy.count(), 1);

    const OnboardingState reread(defaults());
    EXPECT_EQ(reread.welcomeStatus(), Welcome::completed);
    EXPECT_EQ(reread.lastTourChapter(), 7);
}

TEST_F(OnboardingStateTest, AMissingDataFolderIsNoEarlierInstall)
{
    EXPECT_FALSE(OnboardingState::detectPriorInstall({}, std::nullopt));
    EXPECT_FALSE(OnboardingState::detectPriorInstall(
        {}, QDir(store.path()).filePath(QStringLiteral("missing"))));
    // Names inside sub-folders do not count: only the folder's own entries are read.
    ASSERT_TRUE(QDir(store.path()).mkpath(QStringLiteral("Cloud/x")));
    QFile deep(QDir(store.path()).filePath(QStringLiteral("Cloud/x/Deep.json")));
    ASSERT_TRUE(deep.open(QIODevice::WriteOnly));
    EXPECT_FALSE(OnboardingState::detectPriorInstall({}, store.path()));
}
