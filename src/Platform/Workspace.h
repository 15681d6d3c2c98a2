#pragma once

#include <QUrl>

namespace Platform {

// Opens web pages and other URLs in the user's default handlers (browser, file manager,
// mail). Settings panes are not URLs of this kind: `SettingsPanes` takes those. Main thread
// only.
class Workspace {
public:
    virtual ~Workspace() = default;
    // True when a handler took the URL.
    virtual bool open(const QUrl& url) = 0;
};

} // namespace Platform
