#include "Currency/CurrencyPanelController.h"

#include "AppSupport/StandIn.h"

CurrencyPanelController& CurrencyPanelController::shared()
{
    static CurrencyPanelController controller;
    return controller;
}

CurrencyPanelController::CurrencyPanelController()
    : ListPanelController(QStringLiteral("CurrencyPanelController"), QSize(width, height),
                          FloatingToolID::currency)
{}

void CurrencyPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    StandIn::record(name() + QStringLiteral(".configure"));
}

void CurrencyPanelController::openSettingsEverywhere()
{
    hide();
    if (openSettings)
        openSettings();
}
