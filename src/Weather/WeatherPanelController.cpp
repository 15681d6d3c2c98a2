#include "Weather/WeatherPanelController.h"

#include "AppSupport/StandIn.h"

WeatherPanelController::WeatherPanelController()
    : ListPanelController(QStringLiteral("WeatherPanelController"), panelSize)
{}

WeatherPanelController& WeatherPanelController::shared()
{
    static WeatherPanelController* controller = new WeatherPanelController;
    return *controller;
}

void WeatherPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    StandIn::record(name() + QStringLiteral(".configure"));
}
