#pragma once

#include "Floating/Panels/FloatingToolID.h"

#include <QList>
#include <QString>

class InputSoundSettings;

// The two sound utilities, Keyboard and Mouse: their titles, their floating tools and whether
// their sounds are on (the mode, not the tool's master switch). Read by the floating panels and
// the navigation's sound menus.
enum class SoundUtility { keyboard, mouse };

namespace SoundUtilities {
inline const QList<SoundUtility> all{SoundUtility::keyboard, SoundUtility::mouse};
QString title(SoundUtility kind);
FloatingToolID tool(SoundUtility kind);
// The symbol of the panel's title capsule.
QString systemImage(SoundUtility kind);
// True while the utility's mode is not off.
bool isOn(SoundUtility kind, const InputSoundSettings& settings);
// Turns the utility's sounds on (its last mode that was on) or off; never the master switch.
void setOn(SoundUtility kind, bool on, InputSoundSettings& settings);
} // namespace SoundUtilities
