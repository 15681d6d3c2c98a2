#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

// The running process: its launch arguments, environment, host name and standard streams.
// Main thread only, except `environmentValue`, which any thread may call.
class ProcessInfo {
public:
    virtual ~ProcessInfo() = default;

    // The launch arguments, the executable's own path first.
    virtual QStringList arguments() const = 0;
    // True when one argument equals `argument` as a whole.
    bool hasArgument(const QString& argument) const;
    // The first argument that begins with `prefix`, with the prefix removed.
    std::optional<QString> argumentValue(const QString& prefix) const;

    // The raw value of an environment variable; none when it is not set.
    virtual std::optional<QString> rawEnvironmentValue(const QString& name) const = 0;
    // The value of a variable that is set and not empty; set-but-empty counts as unset.
    std::optional<QString> environmentValue(const QString& name) const;
    virtual void setEnvironmentValue(const QString& name, const QString& value) = 0;

    // The host name as it was when the process first asked; later changes are not seen.
    virtual QString hostName() const = 0;
    // The home folder of the user in the system's user database (not $HOME). The isolation's
    // checks of production paths read it, so no $HOME can hide the real folders from them.
    virtual QString realHomeDirectory() const = 0;
    // The user's home, where the user's own folders start (Desktop, Downloads, recent
    // documents, the XDG user dirs): $HOME as the process started with it, as every other
    // desktop program reads it; the user database's only when $HOME was unset or empty. An
    // isolated run later points $HOME at its scratch home; this stays the user's.
    QString userHomeDirectory() const;
    // The rule of every home Tolvane reads: `environmentHome` ($HOME) unless it is unset or
    // empty, else `userDatabaseHome`.
    static QString homeFrom(const std::optional<QString>& environmentHome,
                            const QString& userDatabaseHome);

    // User plus system CPU time the process has used so far, in seconds.
    virtual double cpuSeconds() const;

    virtual void writeStandardError(const QByteArray& text) = 0;
    virtual void writeStandardOutput(const QByteArray& text) = 0;
    virtual void setStandardOutputLineBuffered() = 0;
    // Ends the process with `status`. The simulation records the status and returns, so code
    // that calls it must return right after.
    virtual void exit(int status) = 0;

protected:
    // The raw value of $HOME when the process started; none when it was not set.
    virtual std::optional<QString> startingHome() const = 0;
};

} // namespace Platform
