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

    QString socketName() const;

private:
    QString identifier_;
    ActivationPolicy policy_ = ActivationPolicy::accessory;
    int activations_ = 0;
    std::unique_ptr<QLocalServer> server_;
    bool quitHooked_ = false;
};

} // namespace Platform::linux_backend
