#pragma once

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/SettingsPanes.h"

namespace Platform::linux_backend {

// The desktop has none of the panes asked for (see SettingsPanes), so a request is noted in
// the log and nothing opens.
class LoggedSettingsPanes final : public SettingsPanes {
public:
    void open(const QUrl& pane) override
    {
        Platform::log().info(QStringLiteral("settings"),
                             QStringLiteral("No desktop settings pane for ") + pane.toString());
    }
};

} // namespace Platform::linux_backend
