#pragma once

#include <QColor>
#include <QString>

#include <optional>

// A colour the user picked, kept in the settings as six upper-case hex digits RRGGBB (sRGB,
// no alpha).
namespace StoredColor {
QString hex(const QColor& color);
std::optional<QColor> color(const std::optional<QString>& text);
} // namespace StoredColor
