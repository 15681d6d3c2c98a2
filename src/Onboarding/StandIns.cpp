#include "Onboarding/StandIns.h"

#include "AppSupport/AppStoreOverride.h"
#include "AppSupport/RunKinds.h"
#include "AppSupport/StandIn.h"
#include "Platform/Platform.h"
#include "Platform/ProcessInfo.h"

#include <QDir>

OnboardingState& OnboardingState::shared()
{
    static OnboardingState state;
    return state;
}

QString OnboardingState::name(WelcomeStatus status)
{
    switch (status) {
    case WelcomeStatus::notSeen:
        return QStringLiteral("notSeen");
    case WelcomeStatus::completed:
        return QStringLiteral("completed");
    case WelcomeStatus::skipped:
        return QStringLiteral("skipped");
    case WelcomeStatus::existingUser:
        return QStringLiteral("existingUser");
    }
    return {};
}

void OnboardingState::noteLaunch()
{
    StandIn::record(QStringLiteral("OnboardingState.noteLaunch"));
    auto& process = Platform::process();
    if (!(RunKinds::isShippingApp() || RunKinds::isPrototypeLaunch()) ||
        process.hasArgument(QStringLiteral("--floating-selftest")))
        return;
    if (process.hasArgument(QStringLiteral("--onboarding-simulate-new-install"))) {
        shared().status_ = WelcomeStatus::notSeen;
        process.writeStandardError("ONBOARDING launch: welcome notSeen (simulated new install)\n");
        return;
    }
    // Data left by an earlier installation means this user has been here before.
    const QDir data(DataDirectory::location());
    const bool earlier = data.exists() && !data.isEmpty();
    shared().status_ = earlier ? WelcomeStatus::existingUser : WelcomeStatus::notSeen;
    process.writeStandardError("ONBOARDING launch: welcome " + name(shared().status_).toUtf8() +
                               "\n");
}

OnboardingController& OnboardingController::shared()
{
    static OnboardingController controller;
    return controller;
}

void OnboardingController::showWelcome(WelcomeStep)
{
    StandIn::record(QStringLiteral("OnboardingController.showWelcome"));
}
