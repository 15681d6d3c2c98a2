#pragma once

#include "StoreKit/FeatureFile.h"
#include "TimerKit/TimerAlertSound.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace TimerKit {

// A countdown the user saved under a name of their own in the floating timer's presets menu.
// The floating timer's state keeps the list and writes it to "TimerPresets.json" through
// `TimerPresetStore`.
struct UserTimerPreset {
    QUuid id;
    QString name;                              // trimmed, never empty
    double duration;                           // seconds, finite and greater than zero
    std::optional<TimerAlertSound> alertSound; // absent: the model's default sound

    friend bool operator==(const UserTimerPreset&, const UserTimerPreset&) = default;
};

namespace UserTimerPresets {
// The name without leading and trailing tabs and Unicode space separators (the ordinary space,
// the no-break space and the like); line breaks stay. Saving a preset and the save card's Save
// button both judge a name by this one rule.
QString trimmedName(const QString& name);
} // namespace UserTimerPresets

// The codec and file of the user presets, "TimerPresets.json" in the data directory: a compact
// JSON array, one object per preset with the keys "id", "name", "duration" and, only when the
// preset has its own sound, "alertSound". Reading is all or nothing. Main thread only.
//
// A file that exists but cannot be read is never silently destroyed: the first save moves it
// aside to "TimerPresets.json.unreadable" first, and writes nothing when it cannot.
namespace TimerPresetStore {

inline constexpr char fileName[] = "TimerPresets.json";

// The path of the file in the given data directory, which is created with its parents (a
// failure is ignored).
QString url(const QString& dataDirectory);

QByteArray encode(const QList<UserTimerPreset>& presets);
// The list, or none when anything is wrong: not JSON, not an array, an element that is not an
// object, a missing or mistyped "id" (canonical UUID), "name" (string) or "duration" (a finite
// number), or an "alertSound" that is neither null nor one of the raw values. Other keys are
// ignored.
std::optional<QList<UserTimerPreset>> decode(const QByteArray& bytes);

using LoadStatus = StoreKit::FeatureFile::LoadStatus;
struct LoadResult {
    QList<UserTimerPreset> presets;
    LoadStatus status = LoadStatus::missing;
};
LoadResult load(const QString& path);

struct SaveResult {
    bool written = false;
    QString movedAsidePath;
};
// Atomic; an unreadable file is moved aside first. A failure leaves the old file in place.
SaveResult save(const QList<UserTimerPreset>& presets, const QString& path);

} // namespace TimerPresetStore
} // namespace TimerKit
