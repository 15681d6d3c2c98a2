#include "Weather/WeatherPanelController.h"

#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/SharedUntilQuit.h"
#include "Weather/WeatherFooter.h"
#include "Weather/WeatherListView.h"

#include <QKeyEvent>

WeatherPanelController::WeatherPanelController()
    : ListPanelController(QStringLiteral("WeatherPanelController"), panelSize)
{
    keyHandler = [](QKeyEvent* event) { return handleKey(*event); };
}

bool WeatherPanelController::handleKey(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Comma &&
        (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        WeatherFooter::openSettingsEverywhere();
        return true;
    }
    return false;
}

WeatherPanelController& WeatherPanelController::shared()
{
    return sharedUntilQuit<WeatherPanelController>();
}

void WeatherPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    LaunchLog::record(name() + QStringLiteral(".configure"));
}
