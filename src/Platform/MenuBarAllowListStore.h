#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>

#include <optional>

namespace Platform {

// Where the list of apps allowed to show tray items lives: one JSON array of key/value pairs
// ({"bundle": {"_0": <id>}} then {"isAllowed": <bool>, …}), kept under "trackedApplications"
// in "MenuBarAllowList.json" in Tolvane's config folder. The host of the tray items adds an
// allowed entry per new app and shows only allowed apps; the Shelf flips the flags. Main
// thread only.
class MenuBarAllowListStore : public QObject {
    Q_OBJECT
public:
    ~MenuBarAllowListStore() override = default;

    struct ReadResult {
        std::optional<QJsonArray> list;
        // Why the list could not be read, for a log line; empty when it was.
        QString error;
    };
    virtual ReadResult read() const = 0;
    // Replaces the list atomically. An existing file that does not read is moved aside first;
    // when that fails nothing is written. Empty on success, else why it failed.
    virtual QString write(const QJsonArray& list) = 0;

signals:
    // The list was written (by this process or, as far as the backend can tell, another).
    void changed();
};

} // namespace Platform
