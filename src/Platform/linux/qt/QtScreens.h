#pragma once

#include "Platform/Screens.h"

namespace Platform::linux_backend {

// Screens and the pointer from QGuiApplication, converted to the y-up space.
class QtScreens final : public Screens {
public:
    QList<Screen> screens() const override;
    ScreenPoint pointerLocation() const override;
    QRectF primaryQtGeometry() const override;
};

} // namespace Platform::linux_backend
