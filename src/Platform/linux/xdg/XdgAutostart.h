#pragma once

#include "Platform/LaunchAtLogin.h"

#include <QStringList>

#include <functional>

namespace Platform::linux_backend {

// Launch at login as an XDG autostart entry: "$XDG_CONFIG_HOME/autostart/tolvane.desktop",
// written atomically, naming the executable directly (the session starts it without a shell).
// Present and not hidden means enabled.
class XdgAutostart final : public LaunchAtLogin {
public:
    static inline const QString fileName = QStringLiteral("tolvane.desktop");

    // `configHome` is read at every call, so a changed XDG home is followed.
    XdgAutostart(std::function<QString()> configHome, QStringList command);

    QString entryPath() const;
    Status status() const override;
    std::optional<LaunchAtLoginError> registerApp() override;
    std::optional<LaunchAtLoginError> unregisterApp() override;
    // An entry this app wrote before it named its program in "TryExec" (byte for byte what it
    // wrote then for this command) is replaced by today's; any other file is left as it is.
    void renewRegistration() override;

    // The "Exec" value for a program and its arguments, quoted and escaped as desktop entries
    // require: reserved characters put an argument in double quotes, '"', '`', '$' and '\'
    // inside quotes take a backslash, '%' doubles, and the string escapes of every value
    // apply on top.
    static QString execValue(const QStringList& command);
    // The whole entry file.
    static QByteArray entry(const QStringList& command);
    // The entry versions before "TryExec" wrote for the same command.
    static QByteArray entryWithoutTryExec(const QStringList& command);

private:
    std::function<QString()> configHome_;
    QStringList command_;
};

} // namespace Platform::linux_backend
