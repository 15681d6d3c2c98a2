#include "App/AppModel.h"
#include "App/SettingsFloatingToolRules.h"
#include "App/SettingsFloatingToolSections.h"
#include "App/SettingsPage.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardPaster.h"
#include "Clipboard/ClipboardSettings.h"
#include "Floating/Look/Theme.h"
#include "Floating/Panels/FloatingToolSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Navigation/KeyCombo.h"
#include "Navigation/ModuleBar.h"
#include "Navigation/ShortcutAction.h"
#include "Platform/System.h"
#include "Privacy/PrivacyLockSection.h"

namespace SettingsPage {

QWidget* clipboardPane(AppModel& model)
{
    ClipboardSettings::Options options;
    options.floatingTool = FloatingTools::isShippingApp() || FloatingTools::isPrototypeLaunch();
    if (const auto tool = FloatingToolRules::sectionTool(SettingsTab::clipboard))
        options.floatingToolSection = new FloatingToolSettingsSection(
            *tool, FloatingToolSettings::shared(), ThemeStore::shared());
    options.privacySection = new PrivacyLockSection(model.privacy(), OwnModule::clipboard);
    options.hotkeyText = [](HotkeyChoice choice) {
        return KeyCombo{HotkeyChoices::keyCode(choice), HotkeyChoices::modifiers(choice)}
            .linuxText();
    };
    options.openShortcutText = ShortcutActions::defaultCombo(ShortcutAction::clipboard).linuxText();
    options.applyModuleVisibility = [] { ModuleBar::shared().applyVisibility(); };
    options.isTrusted = [] { return Platform::System::isAccessibilityTrusted(); };
    options.requestAccess = [] { ClipboardPaster::requestAccess(); };
    options.openAccessibilitySettings = [] { ClipboardPaster::openAccessibilitySettings(); };
    return new ClipboardSettings(model.clipboard(), std::move(options));
}

} // namespace SettingsPage
