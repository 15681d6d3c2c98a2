#include "KavoList/KavoListPanelController.h"

#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/SharedUntilQuit.h"

KavoListPanelController& KavoListPanelController::shared()
{
    return sharedUntilQuit<KavoListPanelController>();
}

KavoListPanelController::KavoListPanelController()
    : ListPanelController(QStringLiteral("KavoListPanelController"), QSize(width, height),
                          FloatingToolID::clipboard, SettingsTab::kavoList)
{}

void KavoListPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    LaunchLog::record(QStringLiteral("KavoListPanelController.configure"));
}
