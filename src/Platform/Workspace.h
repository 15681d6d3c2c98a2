#pragma once

#include <QList>
#include <QUrl>

namespace Platform {

// Opens web pages and other URLs in the user's default handlers (browser, file manager,
// mail), and shows files selected in the file manager. Settings panes are not URLs of this
// kind: `SettingsPanes` takes those. Main thread only.
class Workspace {
public:
    virtual ~Workspace() = default;
    // True when a handler took the URL.
    virtual bool open(const QUrl& url) = 0;
    // Shows the files selected in a file-manager window; returns at once (the file manager
    // answers later). Where no file manager takes the request, the first file's folder opens.
    virtual void reveal(const QList<QUrl>& urls) = 0;
};

} // namespace Platform
