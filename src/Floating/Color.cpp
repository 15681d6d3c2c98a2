#include "Floating/Color.h"

namespace Color {
QColor hex(quint32 value)
{
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}
} // namespace Color
