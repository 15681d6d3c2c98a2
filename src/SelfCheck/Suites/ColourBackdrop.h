#pragma once

// The plain window the colour suites stage their pictures over: borderless, over the main
// screen's visible frame, at the normal level under the panels, white in the light look and
// white 0.11 in the dark one.

#include <QWidget>

#include <memory>

namespace ColourBackdrop {
// Shown at once, white; none without a screen.
std::unique_ptr<QWidget> make();
void paint(QWidget& backdrop, bool dark);
} // namespace ColourBackdrop
