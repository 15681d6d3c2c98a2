#pragma once

#include "Platform/Sandbox.h"

namespace Platform::linux_backend {

// Landlock confinement. Landlock only grants, so "everything except the denied paths" is
// built by granting every entry beside each denied path along its ancestors; the ancestors
// themselves get no rule (nothing new can be created directly in them).
class LandlockSandbox final : public Sandbox {
public:
    std::optional<QString> apply(const Profile& profile) override;
    std::variant<int, QString> probe(const Profile& profile, const QString& path) const override;
    int openReadOnly(const QString& path) const override;
    int stat(const QString& path) const override;
    bool restrictsMetadata() const override { return false; }
};

} // namespace Platform::linux_backend
