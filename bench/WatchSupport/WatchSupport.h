#pragma once

// Shared by the watch programs, which time what the X server shows from outside the app.

#include <X11/Xlib.h>

#include <memory>

namespace watch {

// Milliseconds on the monotonic clock: a watch times spans, never the hour.
double now();

// The default display, with X errors ignored: a window may be gone before it is asked about,
// and a watch goes on without it. Null, after `complaint` and a new line on standard error,
// when there is no display.
Display* openDisplay(const char* complaint);

struct DestroyImage {
    void operator()(XImage* image) const;
};
// A picture read from the server, freed with it.
using Image = std::unique_ptr<XImage, DestroyImage>;

} // namespace watch
