#pragma once

#include "Platform/Authentication.h"
#include "Platform/KeyEvents.h"
#include "Platform/linux/system/SecretBuffer.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace Platform::linux_backend {

class PasswordPrompt;

// The owner check through PAM: the service "tolvane" when the system has one
// (/etc/pam.d/tolvane), else "login", for the user of the current uid. Our prompt takes the
// password into a `SecretBuffer`; the PAM conversation runs on a worker thread and answers
// the password prompt from that buffer, which is zeroed the moment the conversation ends or
// the prompt closes. One prompt at a time: a request while one is open is answered with it. A
// wrong password keeps the prompt open, saying so, until the right one or a cancel.
class PamAuthentication final : public Authentication {
    Q_OBJECT
public:
    PamAuthentication();
    ~PamAuthentication() override;

    void authenticate(const QString& reason, Reply reply) override;

    // The PAM service to use, by the files in `configFolder`.
    static QString serviceName(const QString& configFolder = QStringLiteral("/etc/pam.d"));
    // Runs one PAM authentication and account check (blocking; a worker thread calls it).
    static Answer check(const QString& service, const QString& user, const SecretBuffer& secret);
    // The same, also telling whether the system refused the password itself (so the prompt
    // can ask again) rather than the account or the service.
    static Answer check(const QString& service, const QString& user, const SecretBuffer& secret,
                        bool* wrongPassword);
    static QString currentUser();

private:
    void finish(const Answer& answer);
    QPointer<PasswordPrompt> prompt_;
    std::shared_ptr<SecretBuffer> secret_;
    QList<Reply> waiting_;
};

// The prompt: the reason, a field that shows one dot per typed character, Cancel and Unlock.
// Keys go straight into the buffer: no text control, no input method, no clipboard. While it
// exists the process holds secure input, so a typed password never sounds or is pasted into.
class PasswordPrompt final : public QWidget {
    Q_OBJECT
public:
    PasswordPrompt(const QString& reason, std::shared_ptr<SecretBuffer> secret);

    // After a wrong password: empty again, saying so, waiting for the next try.
    void askAgain();

signals:
    void submitted();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refresh();
    std::shared_ptr<SecretBuffer> secret_;
    KeyEvents::SecureInputHold secureInput_;
    QLabel* dots_ = nullptr;
    QLabel* wrong_ = nullptr;
    bool done_ = false;
};

} // namespace Platform::linux_backend
