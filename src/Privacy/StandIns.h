#pragma once

// Stand-in for the privacy lock until it is built: its three settings from "Privacy.json".

#include <QString>

enum class UnlockPolicyKind { timed, untilQuit, untilSleep };

namespace PrivacyPreferencesStore {
QString url();
} // namespace PrivacyPreferencesStore

class PrivacyLockModel {
public:
    // Reads "Privacy.json"; an unreadable or undecodable file gives both locks off, until quit.
    PrivacyLockModel();
    void observeSleepAndScreenLock();
    bool clipboardLockEnabled = false;
    bool kavoListLockEnabled = false;
    UnlockPolicyKind unlockPolicy = UnlockPolicyKind::untilQuit;
};
