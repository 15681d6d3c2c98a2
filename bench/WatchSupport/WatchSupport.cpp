#include "WatchSupport.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <ctime>

namespace watch {

namespace {
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Display* openDisplay(const char* complaint)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s\n", complaint);
        return nullptr;
    }
    XSetErrorHandler(ignoreErrors);
    return display;
}

void DestroyImage::operator()(XImage* image) const
{
    XDestroyImage(image);
}

} // namespace watch
