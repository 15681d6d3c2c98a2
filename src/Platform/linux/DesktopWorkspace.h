#pragma once

#include "Platform/Workspace.h"

namespace Platform::linux_backend {

// Opens URLs with the desktop's handlers (xdg-open, behind QDesktopServices).
class DesktopWorkspace final : public Workspace {
public:
    bool open(const QUrl& url) override;
};

} // namespace Platform::linux_backend
