#pragma once

#include "Platform/Geometry.h"
#include "Platform/Screens.h"

#include <QList>

#include <optional>

// Where the settings window goes, in the y-up screen space. The bridge turns the answers into
// window moves; everything here is arithmetic on the screens it is given.
namespace SettingsPlacement {

// The gap between the window and the frame it opens beside.
inline constexpr double gap = 12;

// The window's origin (bottom-left corner of its whole frame) beside `frame`: 12 points to
// its right, else to its left, top edges level, kept inside the visible frame of the first
// screen that `frame` touches (else the first screen, the primary). None without screens.
std::optional<Platform::ScreenPoint> origin(const Platform::ScreenRect& frame,
                                            Platform::ScreenSize window,
                                            const QList<Platform::Screens::Screen>& screens);

// The origin that centres a window on the primary screen's visible frame; none without screens.
std::optional<Platform::ScreenPoint> centred(Platform::ScreenSize window,
                                             const QList<Platform::Screens::Screen>& screens);

} // namespace SettingsPlacement
