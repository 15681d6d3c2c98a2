#include "WorldClock/WorldClockPanelController.h"

#include "AppSupport/StandIn.h"

WorldClockPanelController::WorldClockPanelController()
    : ListPanelController(QStringLiteral("WorldClockPanelController"), panelSize,
                          FloatingToolID::worldClock)
{}

WorldClockPanelController& WorldClockPanelController::shared()
{
    static WorldClockPanelController* controller = new WorldClockPanelController;
    return *controller;
}

void WorldClockPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    StandIn::record(name() + QStringLiteral(".configure"));
}
