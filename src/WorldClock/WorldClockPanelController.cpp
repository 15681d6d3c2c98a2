#include "WorldClock/WorldClockPanelController.h"

#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/SharedUntilQuit.h"

WorldClockPanelController::WorldClockPanelController()
    : ListPanelController(QStringLiteral("WorldClockPanelController"), panelSize,
                          FloatingToolID::worldClock, SettingsTab::worldClock)
{}

WorldClockPanelController& WorldClockPanelController::shared()
{
    return sharedUntilQuit<WorldClockPanelController>();
}

void WorldClockPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    LaunchLog::record(name() + QStringLiteral(".configure"));
}
