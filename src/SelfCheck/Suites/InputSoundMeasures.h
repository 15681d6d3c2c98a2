#pragma once

// What the input sound suite measures on a clip and reads from the sounds folder's manifest:
// a clip's character as four numbers (two clips differ in character when at least two of them
// differ by more than a fifth), its peak, and the clip rows of "MANIFEST.md". Pure.

#include "InputSoundsKit/ClipCharacter.h"

#include <QList>
#include <QString>

namespace InputSoundMeasures {

// The clip character the sound sets' own tests use as well.
using ClipCharacter::differs;
using ClipCharacter::features;
using ClipCharacter::Features;
using ClipCharacter::peak;

struct ManifestRow {
    QString clip;
    QString digest;
    bool operator==(const ManifestRow&) const = default;
};
// The table rows that name a ".wav" clip, with the digest of their last column; headers,
// separators and prose are not rows.
QList<ManifestRow> manifestRows(const QString& text);

} // namespace InputSoundMeasures
