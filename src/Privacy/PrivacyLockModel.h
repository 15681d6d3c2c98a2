#pragma once

#include "Floating/StatusItems/OwnModule.h"
#include "Privacy/UnlockPolicy.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

// The privacy lock: whether the clipboard history and Kavo List are behind the login
// password, how long an unlock lasts, and the one unlock time of the whole app. Built once by
// the app model, reading "Privacy.json" and writing it after every assignment of a choice. A
// timed unlock ends by its own timer; sleep and the screen lock end every unlock but one that
// lasts until quit. Gates and settings panes read it and follow `changed()`. Main thread only.
class PrivacyLockModel final : public QObject {
    Q_OBJECT
public:
    using Policy = UnlockPolicy;

    explicit PrivacyLockModel(QObject* parent = nullptr);

    bool clipboardLockEnabled() const { return preferences_.clipboardLockEnabled; }
    void setClipboardLockEnabled(bool on);
    bool kavoListLockEnabled() const { return preferences_.kavoListLockEnabled; }
    void setKavoListLockEnabled(bool on);
    UnlockPolicy unlockPolicy() const { return preferences_.unlockPolicy; }
    void setUnlockPolicy(const UnlockPolicy& policy);
    // The lock flag of a lockable module (clipboard, Kavo List); false for the others.
    bool isLockEnabled(OwnModule module) const;
    void setLockEnabled(OwnModule module, bool on);

    // What the settings switches call. Turning a lock off, or a policy that keeps the content
    // unlocked longer while a lock is on, first asks for the login password through the same
    // check as an unlock, and a refused or cancelled check changes nothing; turning a lock on
    // or a shorter policy applies at once. `done` hears whether the change was made.
    void requestLockEnabled(OwnModule module, bool on, std::function<void(bool)> done = {});
    void requestUnlockPolicy(const UnlockPolicy& policy, std::function<void(bool)> done = {});
    // What a module's "Clear History" calls before it wipes: a locked module first asks for
    // the login password (as an unlock does, and a right one unlocks it), an unlocked one clears
    // at once. `done` hears whether the wipe may go ahead.
    void requestClear(OwnModule module, std::function<void(bool)> done);
    // Whether `candidate` keeps an unlock longer than `current`: a set time is shorter than
    // until sleep, which is shorter than until quit; a longer set time is weaker too.
    static bool isWeaker(const UnlockPolicy& candidate, const UnlockPolicy& current);

    // Whether the module's content may be shown now.
    bool isUnlocked(OwnModule module) const;
    std::optional<QDateTime> unlockedAt() const { return unlockedAt_; }

    // Asks the user for the login password; `done` hears whether it worked. While one request
    // is open a second one waits for its answer instead of asking again.
    void authenticate(const QString& reason, std::function<void(bool)> done);
    bool isAuthenticating() const { return !waiting_.isEmpty(); }
    // Locks every flagged module again at once.
    void lockNow();
    // The timed unlock's timer: ends an unlock whose time has run out.
    void tick();
    bool isExpiryArmed() const { return expiry_.isActive(); }

    // Replaces the system's check (the model self-test, screenshots and tests).
    std::function<bool()> authenticateOverrideForTesting;

    // The display name of a lockable module ("Clipboard", "Kavo List").
    static QString displayName(OwnModule module);

signals:
    // A flag, the policy or the unlock time changed.
    void changed();

private:
    void save();
    void observeSleepAndScreenLock();
    void relockOnSessionEvent();
    void setUnlockedAt(std::optional<QDateTime> at);
    void armExpiry();
    void finishAuthentication(bool success);

    PrivacyPreferences preferences_;
    std::optional<QDateTime> unlockedAt_;
    QList<std::function<void(bool)>> waiting_;
    QTimer expiry_;
};
