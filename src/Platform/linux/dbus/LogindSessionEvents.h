#pragma once

#include "Platform/SessionEvents.h"

namespace Platform::linux_backend {

// Session events from D-Bus: logind's PrepareForSleep(true) and the Lock of our session on
// the system bus, and the screen saver's ActiveChanged(true) on the session bus. A bus that
// cannot be reached is logged once ("privacy") and simply never reports.
class LogindSessionEvents final : public SessionEvents {
    Q_OBJECT
public:
    void start() override;

    // The object path logind gives a session id (each byte outside [A-Za-z0-9], and a leading
    // digit, written as "_" and two hex digits).
    static QString sessionPath(const QByteArray& sessionId);

private slots:
    void prepareForSleep(bool starting);
    void lockRequested();
    void unlockRequested();
    void screenSaverActiveChanged(bool active);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated);

private:
    bool started_ = false;
};

} // namespace Platform::linux_backend
