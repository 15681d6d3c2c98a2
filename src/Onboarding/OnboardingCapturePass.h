#pragma once

// The app's side of photographing its own panels for the onboarding pictures. It puts a plain
// backdrop behind the panels, switches the app between light and dark, turns a test
// identifier into a screen rectangle, asks an outside capture tool on standard output to
// photograph a rectangle ("ONBOARDINGCAPTURE <stem> x y w h", x and y from the primary
// screen's top-left, y down), waits for the picture, takes a second one on a backdrop of the
// opposite brightness ("<stem>.alt") so the pictures can be cut out later, records each
// frame's geometry and at the end writes "manifest.json". Everything lands in
// "onboarding-frames" in the scratch store. Only the onboarding capture run calls it, in an
// isolated run with a screen. Main thread; its waits run the event loop.

#include "Onboarding/OnboardingFrames.h"
#include "Platform/Geometry.h"

#include <QStringList>

#include <map>
#include <optional>

class QWidget;

namespace OnboardingCapturePass {

inline constexpr int pictureChecks = 80;
inline constexpr int pictureCheckMilliseconds = 100;
inline constexpr int backdropSettleMilliseconds = 350;

// The output folder: "onboarding-frames" in the scratch store; none outside an isolated run.
std::optional<QString> folder();

void begin();
void setAppearance(bool dark);
// The screen rectangle (y up) of the view registered under the test identifier in `window`;
// none when nothing is registered or there is no window.
std::optional<Platform::ScreenRect> frame(const QString& name, const QWidget* window);
// Area, points and rectangles in screen coordinates (y up). Returns once both pictures came
// or their waits ran out.
void capture(const QString& name, const Platform::ScreenRect& area,
             const std::map<QString, Platform::ScreenPoint>& points,
             const std::map<QString, Platform::ScreenRect>& rects);
void finish();

// The stems captured so far ("<frame>-light", "<frame>-dark"), one per capture.
const QStringList& captured();

// The record of a capture: the area made whole, its size, and the points and rectangles as
// fractions of it measured from its top-left with y down. An area without width or height
// records neither points nor rectangles, which have no finite fraction there.
OnboardingFrameInfo record(const Platform::ScreenRect& area,
                           const std::map<QString, Platform::ScreenPoint>& points,
                           const std::map<QString, Platform::ScreenRect>& rects);
// The smallest rectangle with whole-number edges that holds `area`.
Platform::ScreenRect integral(const Platform::ScreenRect& area);

void resetForTesting();

} // namespace OnboardingCapturePass
