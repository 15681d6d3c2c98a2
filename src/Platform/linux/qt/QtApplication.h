#pragma once

#include "Platform/Application.h"

#include <QLocalServer>

#include <memory>

namespace Platform::linux_backend {

// The Qt application with a per-identity local socket: the first instance listens, a later
// launch connects, says "reopen" with its arguments and leaves. Two locks in the runtime
// folder keep launches that start together apart: "instance" is held by the running instance
// for its whole life (the kernel drops it when the process ends, crash or not), "turn" by the
// launch deciding whether it is the instance, until it listens. A stale socket left by a crash
// is then simply replaced by the one launch that holds the instance lock.
class QtApplication final : public Application {
    Q_OBJECT
public:
    // `arguments` (without the program's name) go to the running instance on a hand-over.
    QtApplication(const QString& bundleIdentifier, QStringList arguments = {});
    ~QtApplication() override;

    ActivationPolicy activationPolicy() const override { return policy_; }
    void setActivationPolicy(ActivationPolicy policy) override;
    void activate() override;
    int activationCount() const override { return activations_; }
    bool handOffToRunningInstance() override;
    bool listenForReopen() override;
    void quit() override;
    void quitOnTerminationSignals() override;

    // The reopen socket: one per user and identity in the user's runtime folder
    // ("XDG_RUNTIME_DIR"), so a run with a runtime folder of its own never meets the user's app.
    QString socketName() const;
    // The lock files beside it.
    QString lockName(const QString& kind) const;
    bool isInstanceRunning(const QString& bundleIdentifier) const override;

private:
    bool sendReopen() const;
    void endTurn();

    QString identifier_;
    QStringList arguments_;
    // Descriptors of the two locks while held, else -1.
    int turnLock_ = -1;
    int instanceLock_ = -1;
    ActivationPolicy policy_ = ActivationPolicy::accessory;
    int activations_ = 0;
    std::unique_ptr<QLocalServer> server_;
    bool quitHooked_ = false;
    bool quitsOnSignals_ = false;
};

} // namespace Platform::linux_backend
