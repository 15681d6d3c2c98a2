#include "KavoList/KavoListPanelController.h"

#include "AppSupport/StandIn.h"

KavoListPanelController& KavoListPanelController::shared()
{
    static KavoListPanelController controller;
    return controller;
}

KavoListPanelController::KavoListPanelController()
    : ListPanelController(QStringLiteral("KavoListPanelController"), QSize(width, height),
                          FloatingToolID::clipboard)
{}

void KavoListPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    StandIn::record(QStringLiteral("KavoListPanelController.configure"));
}
