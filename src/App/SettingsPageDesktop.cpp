#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Files/DesktopSettings.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Settings/FloatingToolSections.h"

namespace SettingsPage {

// The Desktop pane over the tool's shared state, with the floating tool's section in the runs
// that have the floating tool.
QWidget* desktopPane(AppModel&)
{
    return new DesktopSettings(FloatingDesktopState::shared(), []() -> QWidget* {
        return FloatingToolSettingsSection::forPage(SettingsTab::desktop);
    });
}

} // namespace SettingsPage
