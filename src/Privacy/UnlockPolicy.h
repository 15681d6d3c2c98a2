#pragma once

#include <QString>

// How long one successful authentication keeps the locked modules open.
struct UnlockPolicy {
    enum class Kind { untilQuit, untilSleep, timed };
    Kind kind = Kind::untilQuit;
    int minutes = 0; // only for `timed`

    static UnlockPolicy untilQuit() { return {Kind::untilQuit, 0}; }
    static UnlockPolicy untilSleep() { return {Kind::untilSleep, 0}; }
    static UnlockPolicy timed(int minutes) { return {Kind::timed, minutes}; }
    bool isTimed() const { return kind == Kind::timed; }
    friend bool operator==(const UnlockPolicy& a, const UnlockPolicy& b)
    {
        return a.kind == b.kind && (a.kind != Kind::timed || a.minutes == b.minutes);
    }
};

// The stored choices of the privacy lock.
struct PrivacyPreferences {
    bool clipboardLockEnabled = false;
    bool kavoListLockEnabled = false;
    UnlockPolicy unlockPolicy;
    friend bool operator==(const PrivacyPreferences&, const PrivacyPreferences&) = default;
};
