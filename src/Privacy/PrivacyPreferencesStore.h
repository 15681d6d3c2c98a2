#pragma once

#include "Privacy/UnlockPolicy.h"
#include "StoreKit/FeatureFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

// "Privacy.json" in the data directory: the two lock flags and the unlock policy, the policy
// coded as an object with one key, the case ({"untilQuit":{}}, {"timed":{"minutes":15}}).
// Each field is read on its own: a missing or malformed field takes its default and leaves
// the others alone, except a lock flag that is there but no Boolean, which reads as on; only a
// file that is not a JSON object at all counts as unreadable.
namespace PrivacyPreferencesStore {

QString url();

using LoadStatus = StoreKit::FeatureFile::LoadStatus;
struct Loaded {
    PrivacyPreferences preferences;
    LoadStatus status = LoadStatus::missing;
    QString movedAsidePath; // where an unreadable file went; empty when it could not move
};

// Reads the file. An unreadable one is moved aside at once (so the next save cannot lose
// it) and reported; its preferences are the defaults then, for the caller to judge.
Loaded load();
// Writes the file atomically; false when it could not be written.
bool save(const PrivacyPreferences& preferences);

QByteArray encode(const PrivacyPreferences& preferences);
// None when the bytes are not a JSON object.
std::optional<PrivacyPreferences> decode(const QByteArray& bytes);

} // namespace PrivacyPreferencesStore
