#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Onboarding/OnboardingPermissions.h"
#include "Platform/System.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using P = OnboardingPermission;
using PStatus = OnboardingPermissionStatus;
namespace Facts = OnboardingPermissionFacts;

class OnboardingPermissionsTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        OnboardingPermissions::resetForTesting();
        SystemPrompt::resetForTesting();
        FloatingSettingsOpener::install(std::make_shared<ScriptedFloatingSettingsOpener>(
            [this](SettingsTab tab, auto) { openedPages.push_back(tab); }));
    }
    void TearDown() override
    {
        OnboardingPermissions::resetForTesting();
        FloatingSettingsOpener::install(nullptr);
        Platform::SystemGeneration::install(nullptr);
        SimPlatformTest::TearDown();
    }
    OnboardingPermissions& model() { return OnboardingPermissions::shared(); }
    // A std::vector: QList's == hands a null pointer to memcmp when one empty side never
    // allocated, which the sanitized run rightly rejects.
    std::vector<SettingsTab> openedPages;
};

TEST_F(OnboardingPermissionsTest, RefreshReadsEachPermissionFromItsLinuxSource)
{
    sim.permissions->inputMonitoring = false;
    sim.eventStore->access = Platform::EventStoreAccess::denied;
    sim.location->status = Platform::LocationAuthorization::notDetermined;
    sim.menuBarAllowListStore->readFails = true;
    model().refresh();
    const OnboardingPermissions::Statuses expected{
        {P::accessibility, PStatus::granted},      {P::fullDiskAccess, PStatus::notGranted},
        {P::screenRecording, PStatus::granted},    {P::calendars, PStatus::notGranted},
        {P::location, PStatus::notDetermined},     {P::notifications, PStatus::notDetermined},
        {P::inputMonitoring, PStatus::notGranted},
    };
    EXPECT_EQ(model().statuses(), expected);
}

TEST_F(OnboardingPermissionsTest, TheNotificationAnswerArrivesOneRefreshLate)
{
    struct Case {
        const char* label;
        bool serverAnswers;
        PStatus expected;
    };
    const Case cases[] = {
        {"no server", false, PStatus::notGranted},
        {"a server", true, PStatus::granted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        OnboardingPermissions::resetForTesting();
        sim.notifications->serverAnswers = c.serverAnswers;
        QSignalSpy changes(&model(), &OnboardingPermissions::statusesChanged);
        model().refresh();
        EXPECT_EQ(model().status(P::notifications), PStatus::notDetermined);
        ASSERT_TRUE(waitFor([&] { return model().status(P::notifications) == c.expected; }));
        // The next refresh publishes that answer at once.
        model().refresh();
        EXPECT_EQ(model().status(P::notifications), c.expected);
    }
}

TEST_F(OnboardingPermissionsTest, AnOverrideSetWhileTheQuestionIsOutDropsTheLateAnswer)
{
    sim.notifications->holdsQueries = true;
    model().refresh();
    ASSERT_EQ(sim.notifications->heldQueries.size(), 1);
    const OnboardingPermissions::Statuses given{{P::accessibility, PStatus::notGranted}};
    OnboardingPermissionProbes::install(std::make_shared<FixedOnboardingPermissionStatuses>(given));
    model().refresh();
    sim.notifications->answerHeldQueries(true);
    EXPECT_EQ(model().statuses(), given);
    EXPECT_EQ(model().status(P::notifications), PStatus::notDetermined) << "missing reads so";
    EXPECT_EQ(sim.notifications->queries, 1) << "an override asks nothing";
}

TEST_F(OnboardingPermissionsTest, ActingAsksOrOpensAndStepsAsideFirstForWhatWillShow)
{
    const auto paneOf = [](P p) { return *Facts::settingsURL(p); };
    struct Case {
        const char* label;
        P permission;
        PStatus status;
        bool withHook;
        QString hookAnswer;                // with the hook
        int stepAsides;                    // only for a prompt or page that shows
        QList<QUrl> panesOpened;           // the desktop knows the notification pane only
        std::vector<SettingsTab> ownPages; // Tolvane's own pages: never, it opens no stand-in
        int calendarRequests, locationRequests, notificationRequests;
    };
    const Case cases[] = {
        {"granted does nothing at all",
         P::calendars,
         PStatus::granted,
         false,
         {},
         0,
         {},
         {},
         0,
         0,
         0},
        {"hook: never asked", P::location, PStatus::notDetermined, true, "ask", 1, {}, {}, 0, 0, 0},
        {"hook: refused", P::location, PStatus::notGranted, true, "open", 0, {}, {}, 0, 0, 0},
        {"calendars are asked in place",
         P::calendars,
         PStatus::notDetermined,
         false,
         {},
         1,
         {},
         {},
         1,
         0,
         0},
        {"location is asked in place",
         P::location,
         PStatus::notDetermined,
         false,
         {},
         1,
         {},
         {},
         0,
         1,
         0},
        {"notifications are asked in place",
         P::notifications,
         PStatus::notDetermined,
         false,
         {},
         1,
         {},
         {},
         0,
         0,
         1},
        {"refused notifications open the desktop's pane",
         P::notifications,
         PStatus::notGranted,
         false,
         {},
         2,
         {paneOf(P::notifications)},
         {},
         0,
         0,
         0},
        {"refused calendars: no desktop page here, so nothing opens and nothing steps aside",
         P::calendars,
         PStatus::notGranted,
         false,
         {},
         0,
         {},
         {},
         0,
         0,
         0},
        {"input monitoring: no desktop page here, so nothing opens and nothing steps aside",
         P::inputMonitoring,
         PStatus::notDetermined,
         false,
         {},
         0,
         {},
         {},
         0,
         0,
         0},
        {"full disk access: no desktop page here, so nothing opens and nothing steps aside",
         P::fullDiskAccess,
         PStatus::notDetermined,
         false,
         {},
         0,
         {},
         {},
         0,
         0,
         0},
        {"accessibility asks the system",
         P::accessibility,
         PStatus::notGranted,
         false,
         {},
         2,
         {},
         {},
         0,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        sim = Platform::sim::installSimulations();
        OnboardingPermissions::resetForTesting();
        SystemPrompt::resetForTesting();
        openedPages.clear();
        sim.settingsPanes->openable = {paneOf(P::notifications)};
        // Nothing decided or granted yet, so each request the system is asked shows its prompt.
        sim.eventStore->access = Platform::EventStoreAccess::notDetermined;
        sim.notifications->state = Platform::Notifications::Authorization::notDetermined;
        sim.permissions->accessibility = false;
        QList<std::pair<P, QString>> hooked;
        if (c.withHook)
            OnboardingPermissionActions::install(
                std::make_shared<ScriptedOnboardingPermissionActions>(
                    [&](P p, const QString& what) {
                        hooked.append({p, what});
                    }));
        OnboardingPermissionProbes::install(std::make_shared<FixedOnboardingPermissionStatuses>(
            OnboardingPermissions::Statuses{{c.permission, c.status}}));
        model().refresh();

        model().act(c.permission);

        EXPECT_EQ(SystemPrompt::stepAsideCount(), c.stepAsides);
        if (c.withHook) {
            ASSERT_EQ(hooked.size(), 1);
            EXPECT_EQ(hooked[0].first, c.permission);
            EXPECT_EQ(hooked[0].second, c.hookAnswer);
        }
        EXPECT_EQ(sim.settingsPanes->opened, c.panesOpened);
        EXPECT_EQ(openedPages, c.ownPages);
        EXPECT_EQ(sim.location->authorizationRequests, c.locationRequests);
        EXPECT_EQ(sim.notifications->authorizationRequests, c.notificationRequests);
        if (c.calendarRequests) {
            EXPECT_NE(sim.eventStore->access, Platform::EventStoreAccess::notDetermined);
        }
    }
}

TEST_F(OnboardingPermissionsTest, AnIsolatedRunStepsAsideButAsksAndOpensNothing)
{
    QTemporaryDir isolated;
    setEnv(QStringLiteral("APP_STORE"), isolated.path());
    OnboardingPermissionProbes::install(
        std::make_shared<FixedOnboardingPermissionStatuses>(OnboardingPermissions::Statuses{
            {P::location, PStatus::notDetermined}, {P::inputMonitoring, PStatus::notGranted}}));
    model().refresh();
    model().act(P::location);
    model().act(P::inputMonitoring);
    // Location's prompt would show; input monitoring has no page here to open.
    EXPECT_EQ(SystemPrompt::stepAsideCount(), 1);
    EXPECT_EQ(sim.location->authorizationRequests, 0);
    EXPECT_TRUE(openedPages.empty());
    EXPECT_TRUE(sim.settingsPanes->opened.isEmpty());
}

TEST_F(OnboardingPermissionsTest, TheListAndBadgesFollowTheSystemGeneration)
{
    Platform::SystemGeneration::install(nullptr);
    EXPECT_EQ(Facts::applicable().size(), 7);
    EXPECT_FALSE(Facts::isNeeded(P::screenRecording));
    Platform::SystemGeneration::install(std::make_shared<Platform::FixedSystemGeneration>(false));
    EXPECT_EQ(Facts::applicable().size(), 6);
    EXPECT_FALSE(Facts::applicable().contains(P::fullDiskAccess));
    EXPECT_TRUE(Facts::isNeeded(P::screenRecording));
    model().refresh();
    EXPECT_FALSE(model().statuses().contains(P::fullDiskAccess));
    EXPECT_EQ(model().status(P::fullDiskAccess), PStatus::notDetermined);
}

TEST_F(OnboardingPermissionsTest, TheWalkListsOnlyWhatThisDesktopAsksFor)
{
    EXPECT_EQ(Facts::walked(), (QList<P>{P::location, P::notifications}));
    for (const P p : Facts::allCases()) {
        SCOPED_TRACE(Facts::rawValue(p).toStdString());
        EXPECT_NE(Facts::grantedByTheDesktop(p), Facts::walked().contains(p));
        // The desktop's words: no other system's section names.
        EXPECT_FALSE(Facts::settingsPath(p).section.contains(QStringLiteral("Security")));
    }
}
