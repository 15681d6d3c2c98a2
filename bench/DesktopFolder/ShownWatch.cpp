// ShownWatch SECONDS PROGRAM [ARGUMENT ...]
// Starts PROGRAM (a file manager given a folder) and prints "shown MAPPED SHOWN PID":
// milliseconds from just before the exec until its first top-level window was viewable, and
// until the left part of that window's status bar first held ink (its item count, which a
// file manager writes there once the folder is read and its icons are laid out); "never" for
// what did not come within SECONDS. The program is left running, its process id printed last.
// A file manager may map its window blank and read a big folder for seconds before it shows
// a single icon: the first frame or the screen's last change before a quiet spell says nothing
// of when the folder was shown, the count does.
#include "WatchSupport.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {
bool ownedBy(Display* display, Window window, pid_t pid)
{
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, wmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) != Success ||
        !data)
        return false;
    const bool same = count == 1 && format == 32 && pid_t(*reinterpret_cast<long*>(data)) == pid;
    XFree(data);
    return same;
}

// The program's viewable window with its process id, at or below a top-level one.
Window findWindow(Display* display, Window window, pid_t pid, int depth)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return 0;
    if (ownedBy(display, window, pid))
        return window;
    if (depth == 0)
        return 0;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findWindow(display, children[i], pid, depth - 1);
    if (children)
        XFree(children);
    return found;
}

int brightness(unsigned long pixel)
{
    return int(((pixel >> 16) & 0xff) + ((pixel >> 8) & 0xff) + (pixel & 0xff)) / 3;
}

// Whether the left third of the window's bottom strip (its status bar) holds text: a dark
// pixel on the bar's light ground.
bool countShown(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width < 60 ||
        attributes.height < 40)
        return false;
    const int width = attributes.width / 3;
    const int height = 16;
    watch::Image image(XGetImage(display, window, 4, attributes.height - height - 2, width, height,
                                 AllPlanes, ZPixmap));
    if (!image)
        return false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (brightness(XGetPixel(image.get(), x, y)) < 90)
                return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: ShownWatch SECONDS PROGRAM [ARGUMENT ...]\n");
        return 2;
    }
    const double limit = std::atof(argv[1]) * 1000;
    Display* display = watch::openDisplay("ShownWatch: no display");
    if (!display)
        return 2;
    const double start = watch::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double mapped = -1;
    double shown = -1;
    Window window = 0;
    // A look every 10 ms costs the X server a small picture each time, and no more.
    while (watch::now() - start < limit && shown < 0) {
        if (!window) {
            window = findWindow(display, DefaultRootWindow(display), pid, 3);
            if (window)
                mapped = watch::now() - start;
        }
        if (window && countShown(display, window))
            shown = watch::now() - start;
        else
            usleep(10'000);
    }
    const auto said = [](double ms) {
        static char text[2][32];
        static int next = 0;
        char* out = text[next++ % 2];
        if (ms < 0)
            std::snprintf(out, 32, "never");
        else
            std::snprintf(out, 32, "%.1f", ms);
        return out;
    };
    std::printf("shown %s %s %d\n", said(mapped), said(shown), int(pid));
    XCloseDisplay(display);
    return 0;
}
