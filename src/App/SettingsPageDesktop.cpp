#include "App/AppModel.h"
#include "App/SettingsFloatingToolRules.h"
#include "App/SettingsFloatingToolSections.h"
#include "App/SettingsPage.h"
#include "Files/DesktopSettings.h"
#include "Files/FloatingDesktopState.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"

namespace SettingsPage {

// The Desktop pane over the tool's shared state, with the floating tool's section in the runs
// that have the floating tool.
QWidget* desktopPane(AppModel&)
{
    return new DesktopSettings(FloatingDesktopState::shared(), []() -> QWidget* {
        const auto tool = FloatingToolRules::sectionTool(SettingsTab::desktop);
        if (!tool)
            return nullptr;
        return new FloatingToolSettingsSection(*tool, FloatingToolSettings::shared(),
                                               ThemeStore::shared());
    });
}

} // namespace SettingsPage
