#pragma once

#include <QString>

#include <optional>

// The test-isolation switch: "APP_STORE" names a scratch data directory. While it is set,
// stores write there and sync, polling, updates and permission prompts stay off.
namespace AppStoreOverride {
// The "APP_STORE" path when set and not empty; reading never creates anything.
std::optional<QString> directory();
bool isOverridden();
// "APP_STORE" names a directory inside the system's /tmp, compared on canonical paths.
bool isInTemporaryFolder();
} // namespace AppStoreOverride

// A data directory for verification runs that are otherwise normal runs.
namespace DataDirectoryOverride {
// The "TOLVANE_VERIFY_DATA_DIR" path when set and not empty, created (again) at every read.
std::optional<QString> directory();
} // namespace DataDirectoryOverride

// Where every local store keeps its file.
namespace DataDirectory {
// "APP_STORE", else "TOLVANE_VERIFY_DATA_DIR", else $XDG_DATA_HOME/Tolvane. Not created.
QString location();
// `location()`, created with its parents (a failure is left to the store that uses it).
QString directory();
// A store's file in the data directory.
QString file(const QString& name);
} // namespace DataDirectory
