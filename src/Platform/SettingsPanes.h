#pragma once

#include <QList>
#include <QUrl>

namespace Platform {

// Requests to show one of the desktop's settings panes, named by the "x-apple.systempreferences:"
// addresses the app was written with (login items, input monitoring, privacy). X11 asks no
// per-app permission and has no such panes, so the Linux backend only notes the request in the
// log; the callers keep every such request away from test-isolation runs themselves.
class SettingsPanes {
public:
    virtual ~SettingsPanes() = default;
    virtual void open(const QUrl& pane) = 0;
};

} // namespace Platform
