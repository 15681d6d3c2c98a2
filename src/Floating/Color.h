#pragma once

#include <QColor>

// Design colours are written as 0xRRGGBB values.
namespace Color {
// The opaque sRGB colour of a 0xRRGGBB value (bits above 23 are ignored).
QColor hex(quint32 value);
} // namespace Color
