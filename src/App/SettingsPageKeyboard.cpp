#include "App/SettingsPage.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/KeyboardSettings.h"
#include "InputSounds/MouseSettings.h"

namespace SettingsPage {

namespace {
// The floating tool's section, in the runs that have the floating tool.
std::function<QWidget*()> floatingSection(SettingsTab tab)
{
    return [tab]() -> QWidget* { return FloatingToolSettingsSection::forPage(tab); };
}
} // namespace

QWidget* keyboardPane(AppModel&)
{
    return new KeyboardSettings(InputSoundSettings::shared(),
                                floatingSection(SettingsTab::keyboard));
}

QWidget* mousePane(AppModel&)
{
    return new MouseSettings(InputSoundSettings::shared(), floatingSection(SettingsTab::mouse));
}

} // namespace SettingsPage
