#pragma once

// The cloud service that holds a folder, told from its path. Settings use it to name the
// service a sync folder belongs to; it is stored as its raw value.

#include <QString>

#include <array>
#include <optional>

class SyncProvider {
public:
    enum Value : quint8 { iCloud, dropbox, googleDrive, oneDrive, box, otherFolder };

    constexpr SyncProvider(Value value) : value_(value) {}

    static const std::array<SyncProvider, 6>& allCases();
    // None for any text that is not one of the raw values.
    static std::optional<SyncProvider> fromRawValue(const QString& rawValue);
    // The provider whose folder holds `folder`; `otherFolder` when no service is recognised.
    static SyncProvider detect(const QString& folder);

    constexpr Value value() const { return value_; }
    QString rawValue() const;
    QString displayName() const;

    friend constexpr bool operator==(SyncProvider a, SyncProvider b) = default;

private:
    Value value_;
};

inline size_t qHash(SyncProvider provider, size_t seed = 0) noexcept
{
    return seed ^ static_cast<size_t>(provider.value());
}
