#pragma once

#include "Floating/Look/Color.h"

#include <QPalette>

class QWidget;

// The colours Qt's own widgets (labels, fields, buttons, tool tips) paint floating content with,
// per appearance, so that text reads on the surfaces of the dark appearance as well as the light.
namespace FloatingStyle {
// Hints in place of absent content (an empty tape, an empty field) and help texts: faint, yet
// at least 4.5:1 against the surfaces of their appearance even where they are set small.
Color::Dynamic placeholderLabel();
// The widget palette of floating content in one appearance: windows, fields, buttons, text,
// placeholders and tool tips that read on that appearance's surfaces.
QPalette palette(bool dark);
// Gives a panel (or a layer drawn in an appearance of its own) the palette of the appearance
// its views resolve, now and whenever the desktop's appearance changes.
void followAppearance(QWidget* widget);
} // namespace FloatingStyle
