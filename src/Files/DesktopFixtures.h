#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// Small, recognisable sample files of the kinds the Desktop tool sorts: pictures, a one-page
// PDF, a screenshot with or without the screen-capture mark, and a one-second movie. The
// self-check runs and the end-to-end checks fill their scratch Desktops with them; everything
// is drawn here from shapes and text, so they need no resources. A file that cannot be written
// is simply missing. Main thread (the movie is encoded synchronously; it is tiny).
namespace DesktopFixtures {

// A gradient of `color` with a translucent circle and `text` in white, `size` pixels; JPEG
// (quality 85) when `jpeg`, else PNG.
void image(const QString& path, const QColor& color, const QString& text, QSize size, bool jpeg);
// A 420 × 594 pt page: a blue band with `title`, then the lines "Line 1 of the test document"
// to "Line 14 of the test document".
void pdf(const QString& path, const QString& title);
// A 900 × 560 PNG captioned "Screenshot", marked as a screen capture when `metadata`.
void screenshot(const QString& path, bool metadata);
// One second of 24 H.264 frames, 320 × 200, of a gradient of `color` moving left; MPEG-4 for
// ".mp4", else QuickTime. An existing file at `path` is replaced (or removed when no movie can
// be written).
void movie(const QString& path, const QColor& color);

// The caption's size in pixels (points of the picture) for a picture `height` pixels high.
int captionPixelSize(int height);
// Frame `index` of the movie of `color`.
QImage movieFrame(const QColor& color, int index);

inline constexpr QSize screenshotSize{900, 560};
inline constexpr QSize movieSize{320, 200};
inline constexpr int movieFrames = 24;
inline constexpr int movieFramesPerSecond = 24;
inline constexpr QSizeF pdfPagePoints{420, 594};
inline constexpr int pdfLines = 14;

} // namespace DesktopFixtures
