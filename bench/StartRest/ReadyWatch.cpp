// ReadyWatch TITLE SECONDS COMMAND [ARGUMENTS...]
// Becomes COMMAND (same process id, so a shell can wait for it) after leaving a watcher
// behind that prints "ready MS" once a window titled TITLE is viewable: milliseconds from just
// before the exec, or "ready never" when none showed within SECONDS; then "painted MS", when
// the first pixel of that window was drawn (its first damage), or "painted never". A window
// that came up with its picture (a background the server paints as it maps, which reports no
// damage) counts as painted when it became viewable: what the screen showed in it then is what
// it shows once its own first paint has settled.
#include "WatchSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#if READY_WATCH_DAMAGE
#include <X11/extensions/Xdamage.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <poll.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool viewableWithTitle(Display* display, Window window, const char* title)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

using Shot = watch::Image;

// What the screen shows in WINDOW now (null when it cannot be read).
Shot pictureOf(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.width <= 0)
        return nullptr;
    return Shot(XGetImage(display, window, 0, 0, unsigned(attributes.width),
                          unsigned(attributes.height), AllPlanes, ZPixmap));
}

bool samePicture(const XImage* a, const XImage* b)
{
    if (!a || !b || a->width != b->width || a->height != b->height ||
        a->bytes_per_line != b->bytes_per_line)
        return false;
    return std::memcmp(a->data, b->data, size_t(a->bytes_per_line) * size_t(a->height)) == 0;
}

// Waits MS milliseconds, reading (and dropping) the events that come meanwhile.
void settle(Display* display, double ms)
{
    const double until = watch::now() + ms;
    while (watch::now() < until) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, 5);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: ReadyWatch TITLE SECONDS COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const char* title = argv[1];
    const double limit = std::atof(argv[2]) * 1e3;
    Display* display = watch::openDisplay("ReadyWatch: no X display");
    if (!display)
        return 2;
#if READY_WATCH_DAMAGE
    int damageEvent = 0;
    int damageError = 0;
    const bool damages = XDamageQueryExtension(display, &damageEvent, &damageError);
#else
    const bool damages = false;
#endif
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = watch::now();
    // The watcher is a grandchild, so the command never has a child of ours to reap.
    const pid_t middle = fork();
    if (middle > 0) {
        waitpid(middle, nullptr, 0);
        close(ConnectionNumber(display));
        execvp(argv[3], argv + 3);
        std::perror("ReadyWatch: exec");
        return 127;
    }
    if (middle < 0 || fork() != 0)
        _exit(middle < 0 ? 2 : 0);

    // Every window created at the root is watched itself too: a window manager moves client
    // windows into frames, where their own map is no longer a root event.
    std::set<Window> candidates;
    std::map<Window, double> firstDamage;
    Window ready = 0;
    double readyAt = 0;
    Shot atReady;
    while (watch::now() - start < limit) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                candidates.insert(event.xcreatewindow.window);
                XSelectInput(display, event.xcreatewindow.window,
                             StructureNotifyMask | PropertyChangeMask);
                // Watched from its creation, so a picture drawn as it maps is seen too.
#if READY_WATCH_DAMAGE
                if (damages)
                    XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
#endif
            } else if (event.type == DestroyNotify) {
                candidates.erase(event.xdestroywindow.window);
            }
#if READY_WATCH_DAMAGE
            else if (damages && event.type == damageEvent + XDamageNotify) {
                const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
                firstDamage.emplace(damage->drawable, watch::now() - start);
            }
#endif
        }
        if (ready == 0) {
            for (const Window window : candidates) {
                if (viewableWithTitle(display, window, title)) {
                    ready = window;
                    readyAt = watch::now() - start;
                    atReady = pictureOf(display, window);
                    std::printf("ready %.1f\n", readyAt);
                    std::fflush(stdout);
                    break;
                }
            }
        }
        if (ready != 0) {
            if (const auto it = firstDamage.find(ready); it != firstDamage.end()) {
                double paintedAt = it->second;
                if (paintedAt > readyAt) {
                    // Its first paint and whatever it brings in right after have landed.
                    settle(display, 300);
                    const Shot settled = pictureOf(display, ready);
                    if (samePicture(atReady.get(), settled.get()))
                        paintedAt = readyAt;
                }
                std::printf("painted %.1f\n", paintedAt);
                std::fflush(stdout);
                _exit(0);
            }
            if (!damages || watch::now() - start - readyAt > 5000) {
                std::printf("painted never\n");
                std::fflush(stdout);
                _exit(0);
            }
        }
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        poll(&descriptor, 1, 5);
    }
    if (ready != 0) {
        std::printf("painted never\n");
        std::fflush(stdout);
        _exit(0);
    }
    std::printf("ready never\n");
    std::fflush(stdout);
    _exit(1);
}
