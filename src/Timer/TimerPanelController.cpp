#include "Timer/TimerPanelController.h"

#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/SharedUntilQuit.h"

TimerPanelController& TimerPanelController::shared()
{
    return sharedUntilQuit<TimerPanelController>();
}

TimerPanelController::TimerPanelController()
    : ListPanelController(QStringLiteral("TimerPanelController"), QSize(width, height),
                          FloatingToolID::timer, SettingsTab::timer)
{}

void TimerPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    LaunchLog::record(QStringLiteral("TimerPanelController.configure"));
}
