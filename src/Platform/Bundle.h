#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace Platform {

// The identity of the running executable: its bundle identifier, built into each executable,
// and its information list, read from "Info.json" beside it. A missing identifier is none.
class Bundle {
public:
    virtual ~Bundle() = default;
    virtual std::optional<QString> identifier() const = 0;
    // The information list; empty when "Info.json" is absent or unreadable.
    virtual QJsonObject info() const = 0;
    // A text entry of the information list; none when absent, not a string or empty.
    std::optional<QString> infoString(const QString& key) const;
};

} // namespace Platform
