#pragma once

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/SettingsPanes.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace Platform::linux_backend {

// The desktop settings panes the app asks for. X11 has no per-app permission panes, so most
// requests are only noted in the log; the location privacy page opens where the desktop has
// one (GNOME Settings' "location" panel), started as a program of its own.
class LoggedSettingsPanes final : public SettingsPanes {
public:
    bool canOpen(const QUrl& pane) const override { return !program(pane).isEmpty(); }

    void open(const QUrl& pane) override
    {
        const QString executable = program(pane);
        if (executable.isEmpty()) {
            Platform::log().info(QStringLiteral("settings"),
                                 QStringLiteral("No desktop settings pane for ") + pane.toString());
            return;
        }
        if (!QProcess::startDetached(executable, {QStringLiteral("location")}))
            Platform::log().warning(
                QStringLiteral("settings"),
                QStringLiteral("The desktop's location settings did not start"));
    }

private:
    static bool isLocationPane(const QUrl& pane)
    {
        return pane.toString().contains(QLatin1String("Privacy_LocationServices"));
    }
    static QString program(const QUrl& pane)
    {
        if (!isLocationPane(pane))
            return {};
        return QStandardPaths::findExecutable(QStringLiteral("gnome-control-center"));
    }
};

} // namespace Platform::linux_backend
