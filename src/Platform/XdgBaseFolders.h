#pragma once

// The one reader of the freedesktop base folders. A variable that is unset, empty or relative
// is passed over (a relative path would make the folder depend on where the app was started,
// and the rules say to ignore it) and its default under the home stands in; a list keeps its
// absolute entries, in order, and is its default when none is left. Every path comes out
// cleaned. Absolute means beginning with "/". Pure over the lookup it is handed: `ofProcess()`
// reads this process's environment, a caller with an environment of its own (the simulation's, an
// isolation check's) hands that in. Any thread, as its lookup allows.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Platform {

class XdgBaseFolders {
public:
    // A variable's value; none (or empty) when it is not set.
    using Lookup = std::function<std::optional<QString>(const QString& variable)>;
    enum class Home { data, config, cache, state };

    XdgBaseFolders(Lookup lookup, QString home);
    // This process's environment and its home ($HOME, else the user database's).
    static XdgBaseFolders ofProcess();

    // The folder the variable names ("XDG_DATA_HOME" …); none when it names none.
    std::optional<QString> named(Home which) const;
    // That folder, else its default: ~/.local/share, ~/.config, ~/.cache, ~/.local/state.
    QString home(Home which) const;
    QString dataHome() const { return home(Home::data); }
    QString configHome() const { return home(Home::config); }
    QString cacheHome() const { return home(Home::cache); }
    QString stateHome() const { return home(Home::state); }
    // "XDG_DATA_DIRS", else "/usr/local/share" and "/usr/share".
    QStringList dataDirs() const;
    // "XDG_CONFIG_DIRS", else "/etc/xdg".
    QStringList configDirs() const;
    // "XDG_RUNTIME_DIR"; none when it names no folder (the caller picks its own fallback).
    std::optional<QString> runtimeDir() const;

    static QString variable(Home which);
    // The absolute entries of a list's value, cleaned, in order; `fallback` when none is left.
    static QStringList absoluteEntries(const QString& value, const QStringList& fallback);

private:
    std::optional<QString> absolute(const QString& variable) const;

    Lookup lookup_;
    QString home_;
};

} // namespace Platform
