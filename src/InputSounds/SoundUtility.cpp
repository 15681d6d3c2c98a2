#include "InputSounds/SoundUtility.h"

#include "InputSounds/InputSoundSettings.h"

namespace SoundUtilities {

QString title(SoundUtility kind)
{
    return kind == SoundUtility::keyboard ? QStringLiteral("Keyboard") : QStringLiteral("Mouse");
}

FloatingToolID tool(SoundUtility kind)
{
    return kind == SoundUtility::keyboard ? FloatingToolID::keyboard : FloatingToolID::mouse;
}

QString systemImage(SoundUtility kind)
{
    return kind == SoundUtility::keyboard ? QStringLiteral("keyboard")
                                          : QStringLiteral("computermouse");
}

bool isOn(SoundUtility kind, const InputSoundSettings& settings)
{
    return kind == SoundUtility::keyboard ? settings.keyboardSoundsOn() : settings.mouseSoundsOn();
}

void setOn(SoundUtility kind, bool on, InputSoundSettings& settings)
{
    if (kind == SoundUtility::keyboard)
        settings.setKeyboardSoundsOn(on);
    else
        settings.setMouseSoundsOn(on);
}

} // namespace SoundUtilities
