#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace Platform {

// Checks that the person at the computer is its owner: asks for the current user's login
// password in a prompt of ours, titled with the reason, and lets the system's account checks
// judge it. The password lives only in one locked buffer for the length of the check, is
// zeroed as soon as the check ends or the prompt closes and is never logged or kept. Main
// thread only; the answer arrives later, on the main thread.
class Authentication : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        success,
        failure,     // a wrong password, a cancelled prompt, an account the system refuses
        unavailable, // the check cannot run at all (no service, no prompt)
    };
    struct Answer {
        Outcome outcome = Outcome::failure;
        // Why it failed or could not run, in the system's words; never the password.
        QString detail;
    };
    using Reply = std::function<void(const Answer&)>;

    ~Authentication() override = default;
    virtual void authenticate(const QString& reason, Reply reply) = 0;
};

} // namespace Platform
