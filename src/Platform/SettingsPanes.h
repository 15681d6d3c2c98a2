#pragma once

#include <QList>
#include <QUrl>

namespace Platform {

// Requests to show one of the desktop's settings panes, named by the "x-apple.systempreferences:"
// addresses the app was written with (login items, input monitoring, privacy). X11 asks no
// per-app permission and has few such panes: the Linux backend opens the location page where
// the desktop has one and only notes any other request in the log; the callers keep every such
// request away from test-isolation runs themselves.
class SettingsPanes {
public:
    virtual ~SettingsPanes() = default;
    // Whether `open` would show the pane; a view offers its button only then.
    virtual bool canOpen(const QUrl& pane) const
    {
        Q_UNUSED(pane);
        return false;
    }
    virtual void open(const QUrl& pane) = 0;
};

} // namespace Platform
