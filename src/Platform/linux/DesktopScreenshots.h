#pragma once

#include "Platform/Screenshots.h"

namespace Platform::linux_backend {

// The desktop's screenshot tools: the save folder from the GSettings key "auto-save-directory"
// of the screenshot tool's schema when that schema is installed, else "Screenshots" in the
// user's pictures folder when there is one; captures by the first installed of the desktops'
// screenshot programs, else the desktop portal's interactive Screenshot.
class DesktopScreenshots final : public Screenshots {
public:
    std::optional<QString> saveFolder(const QString& configFolder,
                                      const QString& home) const override;
    bool canCapture() const override;
    QStringList programs() const override;
    bool capture() override;
};

} // namespace Platform::linux_backend
