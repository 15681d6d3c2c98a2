#pragma once

// The sound sets of every input-sound style except Original: the synthesized ones from
// recipes, four variations each, and the recorded ones from the WAV clips in the "Sounds"
// folder (flat, named "<set>-<token>-<part>.wav"). The player builds it once, on its thread.

#include "InputSoundsKit/InputSoundSynthesis.h"

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

namespace InputSoundLibrary {

using Samples = InputSoundSynthesis::Samples;
using Library = QMap<QString, std::vector<Samples>>;

constexpr double sampleRate = 44100;

// Keyboard style raw value → sample set name, and the same for mouse styles.
const QMap<QString, QString>& recorded();
const QMap<QString, QString>& recordedMouse();
// Sound key → recipe, the five synthesized sounds.
const QMap<QString, InputSoundSynthesis::Recipe>& recipes();

// The folder of the recorded clips; none until the app sets it from its install layout at
// launch (a pure-logic kit cannot look for it), and settable by tests and the self-check runs.
std::optional<QString> soundsDirectory();
void setSoundsDirectory(std::optional<QString> directory);

// Every synthesized and recorded set; recorded sets replace synthesized ones of the same key.
Library make();
// The recorded sets only: for each set and token the matching clips in name order, those at
// 44.1 kHz mono that read; a sound without a usable clip is left out.
Library recordings();

} // namespace InputSoundLibrary
