#pragma once

#include "Platform/Geometry.h"

#include <QList>
#include <QString>

namespace Platform {

// The displays, in the y-up space (primary screen first) and the pointer location.
class Screens {
public:
    struct Screen {
        QString name;
        ScreenRect frame;
        ScreenRect visibleFrame; // without panels and docks
        double scale = 1.0;
    };

    virtual ~Screens() = default;
    virtual QList<Screen> screens() const = 0;
    virtual ScreenPoint pointerLocation() const = 0;
    // The primary screen's geometry in Qt's global space, for `ScreenSpace`.
    virtual QRectF primaryQtGeometry() const = 0;

    // The screen that holds `point`, else the primary; none only when there is no screen.
    std::optional<Screen> screenContaining(ScreenPoint point) const;
};

} // namespace Platform
