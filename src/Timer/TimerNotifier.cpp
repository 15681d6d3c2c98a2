#include "Timer/TimerNotifier.h"

#include "AppSupport/AppStoreOverride.h"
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
    auto& notifications = Platform::notifications();
    // The system prompts only while the user has not decided; once they have (on Linux, where
    // the permission is whether a notification server runs, always) it answers at once. Panels
    // that stepped aside for a prompt that never came stayed at the ordinary level until each
    // became key again, and the timer's own panel, whose Start asked and which still has the
    // keyboard, does not become key again: the window the user went back to covered its dial
    // and buttons, only the controls above that window's edge still showing.
    if (notifications.authorization() == Platform::Notifications::Authorization::notDetermined) {
        Platform::application().activate();
        if (!SystemPrompt::stepAside())
            return;
    } else if (AppStoreOverride::isOverridden()) {
        return;
    }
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
