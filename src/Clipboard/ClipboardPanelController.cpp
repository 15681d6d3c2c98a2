#include "Clipboard/ClipboardPanelController.h"

#include "AppSupport/StandIn.h"

ClipboardPanelController& ClipboardPanelController::shared()
{
    static ClipboardPanelController* instance = new ClipboardPanelController;
    return *instance;
}

ClipboardPanelController::ClipboardPanelController()
    : ListPanelController(QStringLiteral("ClipboardPanelController"),
                          QSize(panelWidth, panelHeight), FloatingToolID::clipboard)
{}

void ClipboardPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    StandIn::record(QStringLiteral("ClipboardPanelController.configure"));
}
