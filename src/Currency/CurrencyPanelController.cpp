#include "Currency/CurrencyPanelController.h"

#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/SharedUntilQuit.h"

CurrencyPanelController& CurrencyPanelController::shared()
{
    return sharedUntilQuit<CurrencyPanelController>();
}

CurrencyPanelController::CurrencyPanelController()
    : ListPanelController(QStringLiteral("CurrencyPanelController"), QSize(width, height),
                          FloatingToolID::currency, SettingsTab::currency)
{}

void CurrencyPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    LaunchLog::record(name() + QStringLiteral(".configure"));
}
