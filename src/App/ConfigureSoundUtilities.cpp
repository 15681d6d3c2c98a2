#include "App/FloatingToolsSetup.h"
#include "InputSounds/FloatingSoundUtilityView.h"
#include "InputSounds/InputSoundSettings.h"

namespace FloatingToolsSetup {

// The floating Keyboard and Mouse panels over the shared sound settings; no key or cancel
// handler, so Escape closes them.
FloatingTools::Wiring configureKeyboardSounds(AppModel&)
{
    return {FloatingToolID::keyboard,
            [] {
                return new FloatingSoundUtilityView(SoundUtility::keyboard,
                                                    InputSoundSettings::shared());
            },
            {},
            {},
            {}};
}

FloatingTools::Wiring configureMouseSounds(AppModel&)
{
    return {FloatingToolID::mouse,
            [] {
                return new FloatingSoundUtilityView(SoundUtility::mouse,
                                                    InputSoundSettings::shared());
            },
            {},
            {},
            {}};
}

} // namespace FloatingToolsSetup
