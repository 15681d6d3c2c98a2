#pragma once

#include "Platform/Sandbox.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

// Keeps a development build away from the user's real Tolvane data: such a build must run with
// its own scratch store ("APP_STORE") and home ("CFFIXED_USER_HOME"), both outside production
// data, and confines itself so that production data cannot be read or written. Any failure is
// final: one line on standard error and an exit status naming the cause.
namespace PrototypeIsolation {

enum class Code : int {
    missingStore = 70,
    storeInsideProduction = 71,
    missingHome = 72,
    homeIsRealHome = 73,
    homeInsideProduction = 74,
    canaryUnwritable = 75,
    sandboxFailed = 80,
    sandboxNotEnforced = 81,
    productionStillReadable = 82,
};
std::optional<Code> codeFromRawValue(int raw);

struct Failure {
    Code code;
    QString reason;
    friend bool operator==(const Failure&, const Failure&) = default;
};

struct Access {
    enum class Kind { accessible, refused, absent };
    Kind kind;
    QString how; // only for accessible
    friend bool operator==(const Access&, const Access&) = default;
};

using Environment = QHash<QString, QString>;

inline const QString canaryName = QStringLiteral(".tolvane-isolation-canary");
inline const QByteArray canaryContent = QByteArrayLiteral("isolation canary\n");
inline const QString refusalPrefix =
    QStringLiteral("Tolvane prototype isolation: refusing to run — ");

// Set once the sandbox is applied and verified.
bool isEnforced();
void resetForTesting();

// The reason text of a code, with the detail the reason names (a path, an error).
QString reason(Code code, const QString& detail = {});

// Standardized (tilde, "." and ".." and double slashes resolved), then symbolic links resolved
// on the longest existing prefix.
QString canonical(const QString& path);
// A inside B, ignoring letter case, on whole path components.
bool isInside(const QString& path, const QString& root);

// The variables that move the user's folders away from the real home.
const QStringList& xdgVariables();
// Tolvane's production locations, in the order they are checked: those under the real home's
// default folders, then those under the XDG folders the environment names (an absolute
// "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" or "XDG_STATE_HOME").
QStringList productionPaths(const QString& realHome, const Environment& environment = {});
// The environment this process's enforcement saw (before an isolated run moved its XDG folders
// into the scratch home); the audit checks the production paths it names.
const Environment& enforcedEnvironment();
// The installed executable, which a development build may run but never modify.
QString installedExecutable();
// The folders an isolated run creates in its scratch home before it is confined, and that its
// HOME and XDG variables then name.
struct ScratchHome {
    QString home, config, data, cache, state, temp;
};
ScratchHome scratchHome(const QString& home);
// Where the canary lives: inside the store, the one folder of the user's the run writes to.
QString canaryPath(const QString& storeDirectory);

std::variant<QString, Failure> check(const Environment& environment, const QString& realHome);
// What the run is confined to: production data shut out, the installed executable read only.
Platform::Sandbox::Profile profile(const QString& realHome, const Environment& environment = {});
// The same with the canary shut out too: what a thread of the run proves the sandbox with.
Platform::Sandbox::Profile proofProfile(const QString& realHome, const QString& canary,
                                        const Environment& environment = {});

// Runs the whole enforcement for `bundleID`; none when the build is not a development build.
// `fail` must not return.
std::optional<QString> enforce(const std::optional<QString>& bundleID,
                               const Environment& environment, const QString& realHome,
                               const std::function<void(const Failure&)>& fail);
// The variables of this process that the enforcement reads (the store, the home, the XDG
// folders), as they are now.
Environment environmentOfThisProcess();
// The process's own enforcement: a refusal writes the line to standard error and exits. Given
// `environment`, the one the process was started with, taken before it moved its folders.
std::optional<QString> enforceForThisProcess();
std::optional<QString> enforceForThisProcess(const Environment& environment);

Access access(const QString& path);
QList<QPair<QString, Access>> audit(const QString& realHome,
                                    const Environment& environment = enforcedEnvironment());

} // namespace PrototypeIsolation
