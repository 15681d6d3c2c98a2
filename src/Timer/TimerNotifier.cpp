#include "Timer/TimerNotifier.h"

#include "AppSupport/BackgroundCallbacks.h"
#include "Floating/Panels/SystemPrompt.h"
#include "Platform/Application.h"
#include "Platform/Notifications.h"
#include "Platform/Platform.h"

#include <QUuid>

TimerNotifier& TimerNotifier::shared()
{
    static TimerNotifier notifier;
    return notifier;
}

void TimerNotifier::requestAuthorizationIfNeeded()
{
    if (requested_)
        return;
    // Set first, so a refused or failed request is never repeated in this run.
    requested_ = true;
    auto& notifications = Platform::notifications();
    // Only a prompt that shows needs the app in front (on Linux, where the permission is
    // whether a notification server runs, none ever does).
    const auto shows = notifications.authorizationRequestShows();
    if (shows == Platform::RequestShows::window)
        Platform::application().activate();
    if (!SystemPrompt::stepAside(shows))
        return;
    notifications.requestAuthorization(
        [](bool granted) { BackgroundCallbacks::ignoreAuthorization(granted, std::nullopt); });
}

bool TimerNotifier::notifyCompletion(const QString& name)
{
    auto& notifications = Platform::notifications();
    if (!notifications.mayPost())
        return false;
    notifications.post(
        {QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), title, name, false});
    ++posted_;
    return true;
}
