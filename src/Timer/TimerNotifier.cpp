#include "Timer/TimerNotifier.h"

#include "AppSupport/BackgroundCallbacks.h"
#include "Floating/StatusItems/SystemPrompt.h"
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
    Platform::application().activate();
    if (!SystemPrompt::stepAside())
        return;
    Platform::notifications().requestAuthorization(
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
