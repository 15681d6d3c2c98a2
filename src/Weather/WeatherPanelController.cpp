#include "Weather/WeatherPanelController.h"

#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/SharedUntilQuit.h"

WeatherPanelController::WeatherPanelController()
    : ListPanelController(QStringLiteral("WeatherPanelController"), panelSize, std::nullopt,
                          SettingsTab::weather)
{}

WeatherPanelController& WeatherPanelController::shared()
{
    return sharedUntilQuit<WeatherPanelController>();
}

void WeatherPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    LaunchLog::record(name() + QStringLiteral(".configure"));
}
