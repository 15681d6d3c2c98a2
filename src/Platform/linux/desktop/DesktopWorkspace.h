#pragma once

#include "Platform/Workspace.h"

namespace Platform::linux_backend {

// Opens URLs with the desktop's handlers (xdg-open, behind QDesktopServices); reveals files
// through the file manager's "org.freedesktop.FileManager1" ShowItems on the session bus.
class DesktopWorkspace final : public Workspace {
public:
    bool open(const QUrl& url) override;
    void reveal(const QList<QUrl>& urls) override;
};

} // namespace Platform::linux_backend
