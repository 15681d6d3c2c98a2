#pragma once

#include "Platform/Application.h"

#include <QLocalServer>

#include <memory>

namespace Platform::linux_backend {

// The Qt application with a per-identity local socket: the first instance listens, a later
// launch connects, says "reopen" and leaves.
class QtApplication final : public Application {
    Q_OBJECT
public:
    explicit QtApplication(const QString& bundleIdentifier);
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
    bool isInstanceRunning(const QString& bundleIdentifier) const override;

private:
    QString identifier_;
    ActivationPolicy policy_ = ActivationPolicy::accessory;
    int activations_ = 0;
    std::unique_ptr<QLocalServer> server_;
    bool quitHooked_ = false;
    bool quitsOnSignals_ = false;
};

} // namespace Platform::linux_backend
