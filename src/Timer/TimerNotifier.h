#pragma once

#include <QString>

// Asks once per run for permission to show notifications, and posts the notice that tells the
// user a countdown has ended ("Timer Finished", the session's name as its body, a new
// identifier each, so none replaces another). The timer model is its only caller. On Linux the
// permission is whether a notification server runs; the notice itself is always silent, as the
// Timer plays its own alert sound. Main thread only.
class TimerNotifier {
public:
    static inline const QString title = QStringLiteral("Timer Finished");

    static TimerNotifier& shared();

    // The first call of a run asks for permission outside a test-isolation run; while the user
    // has not decided yet, so that a prompt follows, it first activates the app and lets the
    // floating panels step aside for it. Later calls do nothing.
    void requestAuthorizationIfNeeded();
    bool hasRequested() const { return requested_; }
    // Posts the notice when posting is allowed; true when it was posted.
    bool notifyCompletion(const QString& name);
    // How many notices this run posted (the self-check reports it).
    int posted() const { return posted_; }

    void resetForTesting() { requested_ = false; }

private:
    bool requested_ = false;
    int posted_ = 0;
};
