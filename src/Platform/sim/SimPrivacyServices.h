#pragma once

// Simulations of the services the privacy lock uses: an owner check whose answers the test
// scripts (or holds until it answers itself) and session events the test raises.

#include "Platform/Authentication.h"
#include "Platform/SessionEvents.h"

#include <QList>
#include <QStringList>

namespace Platform::sim {

class SimAuthentication final : public Authentication {
    Q_OBJECT
public:
    // The answers given in turn; once they run out, `fallback` answers.
    QList<Answer> scripted;
    Answer fallback{Outcome::failure, QStringLiteral("no scripted answer")};
    // While true the replies wait until `answerHeld` is called.
    bool hold = false;
    QStringList reasons; // every reason asked with, in order

    void authenticate(const QString& reason, Reply reply) override;
    int heldCount() const { return int(held_.size()); }
    // Answers the oldest held request.
    void answerHeld(const Answer& answer);

private:
    Answer next();
    QList<Reply> held_;
};

class SimSessionEvents final : public SessionEvents {
    Q_OBJECT
public:
    void sleep() { emit willSleep(); }
    void lockScreen()
    {
        setScreenLocked(true);
        emit screenLocked();
    }
    void unlockScreen() { setScreenLocked(false); }
};

} // namespace Platform::sim
