#include "Clipboard/ClipboardPanelController.h"

#include "AppSupport/LaunchLog.h"
#include "Floating/Panels/SharedUntilQuit.h"

ClipboardPanelController& ClipboardPanelController::shared()
{
    return sharedUntilQuit<ClipboardPanelController>();
}

ClipboardPanelController::ClipboardPanelController()
    : ListPanelController(QStringLiteral("ClipboardPanelController"),
                          QSize(panelWidth, panelHeight), FloatingToolID::clipboard,
                          SettingsTab::clipboard)
{}

void ClipboardPanelController::configure(QObject* appModel)
{
    ListPanelController::configure(appModel);
    LaunchLog::record(QStringLiteral("ClipboardPanelController.configure"));
}
