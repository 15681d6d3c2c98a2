#pragma once

#include "Platform/ProcessInfo.h"

#include <mutex>

namespace Platform::linux_backend {

class LinuxProcess final : public ProcessInfo {
public:
    explicit LinuxProcess(QStringList arguments);
    QStringList arguments() const override { return arguments_; }
    std::optional<QString> rawEnvironmentValue(const QString& name) const override;
    void setEnvironmentValue(const QString& name, const QString& value) override;
    QString hostName() const override;
    QString realHomeDirectory() const override;
    void writeStandardError(const QByteArray& text) override;
    void writeStandardOutput(const QByteArray& text) override;
    void setStandardOutputLineBuffered() override;
    void exit(int status) override;

protected:
    std::optional<QString> startingHome() const override;

private:
    QStringList arguments_;
    mutable std::once_flag hostOnce_;
    mutable QString hostName_;
};

} // namespace Platform::linux_backend
