#pragma once

// The one way the self-check modes write frames and lists in their lines and files:
// "{{x, y}, {w, h}}" for a frame, `["a", "b"]` for a list of names.

#include "Platform/Geometry.h"

#include <QRectF>
#include <QString>
#include <QStringList>

namespace CheckText {
QString frame(const Platform::ScreenRect& rect);
// A view-local frame (y-down), written the same way.
QString frame(const QRectF& rect);
// "{x, y}".
QString point(const Platform::ScreenPoint& point);
QString quotedList(const QStringList& names);
} // namespace CheckText
