#pragma once

// The sound settings pieces, for the settings pages that take them all at once.
#include "InputSounds/KeyboardSettings.h"
#include "InputSounds/KeyboardSoundSection.h"
#include "InputSounds/MouseSettings.h"
#include "InputSounds/MouseSoundSection.h"
#include "InputSounds/SoundSettingsPage.h"
#include "InputSounds/SoundVolumeRow.h"
