// The floating panels stay above the user's windows through a permission request that shows
// nothing, and step aside for one whose window comes. Each request goes through the tool that
// makes it, answered by the services a Linux desktop installs, with a panel at its own level
// above the others.
#include "App/AppTestFixture.h"
#include "Calendar/EventKitBridge.h"
#include "Clipboard/ClipboardPaster.h"
#include "Floating/Panels/FloatingHitRegions.h"
#include "Floating/Panels/FloatingPanel.h"
#include "Floating/Panels/SystemPrompt.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/KeyboardSoundSection.h"
#include "Onboarding/OnboardingPermissions.h"
#include "Platform/linux/dbus/DBusNotifications.h"
#include "Platform/linux/desktop/LoggedSettingsPanes.h"
#include "Platform/linux/vdir/VdirEventStore.h"
#include "Platform/linux/x11/X11Permissions.h"
#include "Platform/sim/SimEventStore.h"
#include "Platform/sim/SimLocation.h"
#include "Shelf/ShelfPermissions.h"
#include "Timer/TimerNotifier.h"

#include <QDBusConnection>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int ownLevel = 3;

using P = OnboardingPermission;
using PStatus = OnboardingPermissions::Status;

class StepAsideTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        SystemPrompt::resetForTesting();
        OnboardingPermissions::resetForTesting();
        TimerNotifier::shared().resetForTesting();
        panel_ = panelAtItsLevel();
    }
    void TearDown() override
    {
        panel_.reset();
        OnboardingPermissionProbes::install(nullptr);
        OnboardingPermissions::resetForTesting();
        TimerNotifier::shared().resetForTesting();
        SystemPrompt::resetForTesting();
        AppTestFixture::TearDown();
    }

    // The services that answer these requests on an X11 desktop; no notification server runs.
    void installLinuxAnswerers()
    {
        Platform::Services linux;
        linux.permissions = std::make_shared<Platform::linux_backend::X11Permissions>();
        linux.eventStore = std::make_shared<Platform::linux_backend::VdirEventStore>();
        linux.notifications = std::make_shared<Platform::linux_backend::DBusNotifications>(
            [] { return QDBusConnection(QStringLiteral("none")); });
        linux.settingsPanes = std::make_shared<Platform::linux_backend::LoggedSettingsPanes>();
        Platform::install(linux);
    }

    static std::unique_ptr<FloatingPanel> panelAtItsLevel()
    {
        auto panel = std::make_unique<FloatingPanel>(QSize(120, 80), new QWidget,
                                                     std::make_shared<FloatingHitRegions>(), false);
        panel->setLevel(ownLevel);
        panel->orderFrontRegardless();
        return panel;
    }
    bool isAside() const { return panel_->levelBeforeStepAside().has_value(); }

    std::unique_ptr<FloatingPanel> panel_;
};

struct Request {
    const char* label;
    std::function<void()> make;
};

// Every request a tool makes, each as the user starts it.
QList<Request> requests()
{
    const auto onboarding = [](P permission, PStatus status) {
        return [permission, status] {
            OnboardingPermissionProbes::install(std::make_shared<FixedOnboardingPermissionStatuses>(
                OnboardingPermissions::Statuses{{permission, status}}));
            OnboardingPermissions::shared().refresh();
            OnboardingPermissions::shared().act(permission);
        };
    };
    return {
        {"calendar access", [] { EventKitBridge().requestAccess([](bool) {}); }},
        {"input monitoring for keyboard sounds",
         [] {
             InputSoundSettings settings;
             KeyboardSoundSection section(settings);
             section.allowButton().click();
         }},
        {"pasting into other apps", [] { ClipboardPaster::requestAccess(); }},
        {"the Shelf's accessibility", [] { Permission::requestAccess(); }},
        {"the timer's notifications",
         [] { TimerNotifier::shared().requestAuthorizationIfNeeded(); }},
        {"a settings pane this desktop lacks",
         [] { ClipboardPaster::openAccessibilitySettings(); }},
        {"onboarding: accessibility", onboarding(P::accessibility, PStatus::notGranted)},
        {"onboarding: calendars", onboarding(P::calendars, PStatus::notDetermined)},
        {"onboarding: notifications", onboarding(P::notifications, PStatus::notDetermined)},
        {"onboarding: notifications refused", onboarding(P::notifications, PStatus::notGranted)},
        {"onboarding: input monitoring", onboarding(P::inputMonitoring, PStatus::notGranted)},
        {"onboarding: screen recording", onboarding(P::screenRecording, PStatus::notGranted)},
        {"onboarding: full disk access", onboarding(P::fullDiskAccess, PStatus::notGranted)},
    };
}

TEST_F(StepAsideTest, ARequestThatShowsNothingLeavesThePanelsAboveTheUsersWindows)
{
    for (const bool isolated : {false, true}) {
        SCOPED_TRACE(isolated ? "isolated run" : "plain run");
        if (isolated)
            setEnv(QStringLiteral("APP_STORE"), scratch.path());
        for (const Request& request : requests()) {
            SCOPED_TRACE(request.label);
            installLinuxAnswerers();
            TimerNotifier::shared().resetForTesting();
            request.make();
            EXPECT_FALSE(isAside());
            EXPECT_EQ(panel_->level(), ownLevel);
        }
        EXPECT_EQ(SystemPrompt::stepAsideCount(), 0);
    }
}

TEST_F(StepAsideTest, ARequestWhoseWindowComesStillStepsAside)
{
    const QUrl locationPane(QStringLiteral(
        "x-apple.systempreferences:com.apple.preference.security?Privacy_LocationServices"));
    const QList<Request> windows{
        {"calendar access while undecided",
         [this] {
             sim.eventStore->access = Platform::EventStoreAccess::notDetermined;
             EventKitBridge().requestAccess([](bool) {});
         }},
        {"the timer's notifications while undecided",
         [this] {
             sim.notifications->state = Platform::Notifications::Authorization::notDetermined;
             TimerNotifier::shared().requestAuthorizationIfNeeded();
         }},
        {"onboarding: location, which the desktop's agent asks",
         [this] {
             sim.location->status = Platform::LocationAuthorization::notDetermined;
             OnboardingPermissionProbes::install(
                 std::make_shared<FixedOnboardingPermissionStatuses>(
                     OnboardingPermissions::Statuses{{P::location, PStatus::notDetermined}}));
             OnboardingPermissions::shared().refresh();
             OnboardingPermissions::shared().act(P::location);
         }},
        {"a settings pane this desktop has",
         [&] {
             sim.settingsPanes->openable = {locationPane};
             SystemPrompt::openSettings(locationPane);
         }},
        {"a web page",
         [] { SystemPrompt::openSettings(QUrl(QStringLiteral("https://example.com"))); }},
        {"the update window", [] { SystemPrompt::openSettings(std::nullopt); }},
    };
    int count = 0;
    for (const Request& request : windows) {
        SCOPED_TRACE(request.label);
        TimerNotifier::shared().resetForTesting();
        request.make();
        EXPECT_TRUE(isAside());
        EXPECT_EQ(panel_->level(), 0);
        EXPECT_EQ(SystemPrompt::stepAsideCount(), ++count);
        panel_ = panelAtItsLevel();
    }
}

} // namespace
