#include "Timer/TimerPanelController.h"

#include "AppSupport/StandIn.h"

TimerPanelController& TimerPanelController::shared()
{
    static TimerPanelController controller;
    return controller;
}

TimerPanelController::TimerPanelController()
    : ListPanelController(QStringLiteral("TimerPanelController"), QSize(width, height),
                          FloatingToolID::timer)
{}

void TimerPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    StandIn::record(QStringLiteral("TimerPanelController.configure"));
}
