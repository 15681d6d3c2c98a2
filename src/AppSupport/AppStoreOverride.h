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

// Why "APP_STORE", when set, cannot be a scratch store; none when it can (or is not set). The
// store is made at exactly the named path, so it must be absolute and valid UTF-8; it must be a
// folder or creatable as one (it is created here); and it is never "/" nor a folder that holds
// (or is) one of the production paths under `realHome`.
std::optional<QString> refusal(const QString& realHome);
// The exit status of a run refused by `refusal` (a usage error).
inline constexpr int refusalExitStatus = 64;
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
