#include "App/AppModel.h"
#include "App/SettingsPage.h"
#include "Clipboard/ClipboardModel.h"
#include "Clipboard/ClipboardPaster.h"
#include "Clipboard/ClipboardSettings.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Settings/FloatingToolSections.h"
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
    options.floatingToolSection = FloatingToolSettingsSection::forPage(SettingsTab::clipboard);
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
