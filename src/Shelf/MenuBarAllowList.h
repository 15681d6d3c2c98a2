#pragma once

#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Carries the Shelf's decision of which apps to keep out of the bar into the allow list
// (`Platform::MenuBarAllowListStore`): it only flips the allowed flag of apps the list already
// holds, never adds or removes one, and remembers every app it disallowed
// ("MenuBarAllowList.everHidden") so that it lets exactly those back, and no app the user or
// another program disallowed. Main thread only; logs under "allowlist".
namespace MenuBarAllowList {

inline const QString key = QStringLiteral("trackedApplications");
inline const QString everHiddenKey = QStringLiteral("MenuBarAllowList.everHidden");

// The list as stored; none (with a log line) when it cannot be read. Also the test of
// allow-list access.
std::optional<QJsonArray> read();
// Disallows the apps in `hiding` that are allowed, and allows again the apps it disallowed
// before that are no longer in `hiding`. Failures are logged; nothing throws. A line saying
// nothing changed is logged only when it differs from the last one.
void apply(const QSet<QString>& hiding);
// Forgets the last line, so the next one is logged whatever it says.
void forgetLoggedLine();

struct Entry {
    QString bundleID;
    std::optional<bool> allowed;
};
// The entries with a bundle identifier, in list order; none when the list does not read.
std::optional<QList<Entry>> allEntries();
// The state of the first entry of `bundleID`; none when unreadable, unlisted or unknown.
std::optional<bool> isAllowed(const QString& bundleID);

// The bundle identifier of a pair's key element: exactly {"bundle": {"_0": <string>}}.
std::optional<QString> bundleID(const QJsonValue& keyElement);

} // namespace MenuBarAllowList
