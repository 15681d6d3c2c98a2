#include "KavoList/KavoListPanelController.h"

#include "AppSupport/StandIn.h"
#include "Floating/Panels/SharedUntilQuit.h"

KavoListPanelController& KavoListPanelController::shared()
{
    return sharedUntilQuit<KavoListPanelController>();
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
