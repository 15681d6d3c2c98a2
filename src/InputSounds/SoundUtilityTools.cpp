#include "AppSupport/SettingsTab.h"
#include "Floating/Panels/FloatingTools.h"
#include "Floating/Panels/ToolParts.h"
#include "Floating/Settings/FloatingToolSections.h"
#include "InputSounds/FloatingSoundUtilityView.h"
#include "InputSounds/InputSoundSettings.h"
#include "InputSounds/KeyboardSettings.h"
#include "InputSounds/MouseSettings.h"

namespace {

// The floating Keyboard and Mouse panels over the shared sound settings; no key or cancel
// handler, so Escape closes them.
template <FloatingToolID tool, SoundUtility utility> FloatingTools::Wiring configure()
{
    return {tool,
            [] { return new FloatingSoundUtilityView(utility, InputSoundSettings::shared()); },
            {},
            {},
            {}};
}

// The floating tool's section, in the runs that have the floating tool.
std::function<QWidget*()> floatingSection(SettingsTab page)
{
    return [page]() -> QWidget* { return FloatingToolSettingsSection::forPage(page); };
}

// Both switches live in the one sound settings object, which tells of every change at once:
// only a turn of this one counts.
template <bool (InputSoundSettings::*on)() const>
void observeSwitch(const std::function<void()>& changed)
{
    InputSoundSettings& settings = InputSoundSettings::shared();
    QObject::connect(&settings, &InputSoundSettings::changed, &settings,
                     [&settings, changed, last = (settings.*on)()]() mutable {
                         if ((settings.*on)() == last)
                             return;
                         last = (settings.*on)();
                         changed();
                     });
}

} // namespace

template <> ToolParts toolParts<FloatingToolID::keyboard>()
{
    return {.configure = configure<FloatingToolID::keyboard, SoundUtility::keyboard>,
            .settingsPane = []() -> QWidget* {
                return new KeyboardSettings(InputSoundSettings::shared(),
                                            floatingSection(SettingsTab::keyboard));
            },
            .isOn = [] { return InputSoundSettings::shared().keyboardEnabled(); },
            .setOn = [](bool on) { InputSoundSettings::shared().setKeyboardEnabled(on); },
            .observeSwitch = observeSwitch<&InputSoundSettings::keyboardEnabled>};
}

template <> ToolParts toolParts<FloatingToolID::mouse>()
{
    return {.configure = configure<FloatingToolID::mouse, SoundUtility::mouse>,
            .settingsPane = []() -> QWidget* {
                return new MouseSettings(InputSoundSettings::shared(),
                                         floatingSection(SettingsTab::mouse));
            },
            .isOn = [] { return InputSoundSettings::shared().mouseEnabled(); },
            .setOn = [](bool on) { InputSoundSettings::shared().setMouseEnabled(on); },
            .observeSwitch = observeSwitch<&InputSoundSettings::mouseEnabled>};
}
