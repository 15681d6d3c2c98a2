// OpenWatch KEYS SECONDS
// Presses KEYS ("super+alt+1": keysym names joined by "+", the last one the key) through XTEST
// and prints "open MAPPED PAINTED": milliseconds from just before the press until a top-level
// window was mapped, and until the first damage (a painted frame) of that window or of one
// inside it; "open never never" when nothing was mapped within SECONDS, "open MAPPED never"
// when it was but nothing was painted.
// OpenWatch --close KEYS SECONDS
// Presses KEYS the same way and prints "close UNMAPPED": milliseconds until a top-level window
// was unmapped (without a compositor the screen shows what lay under it from then on), or
// "close never".
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>
#include <vector>

namespace {
double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window may be gone before it is asked about
}

std::vector<KeyCode> keysOf(Display* display, const char* combo)
{
    std::vector<KeyCode> codes;
    std::string rest(combo);
    size_t start = 0;
    while (start <= rest.size()) {
        const size_t end = rest.find('+', start);
        std::string name = rest.substr(start, end == std::string::npos ? end : end - start);
        if (name == "super")
            name = "Super_L";
        else if (name == "alt")
            name = "Alt_L";
        else if (name == "shift")
            name = "Shift_L";
        else if (name == "ctrl")
            name = "Control_L";
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (!code)
            return {};
        codes.push_back(code);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return codes;
}

// Damage reports for the window and every window inside it.
void watchDamage(Display* display, Window window, int depth = 0)
{
    XDamageCreate(display, window, XDamageReportNonEmpty);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (depth < 4 && XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            watchDamage(display, children[i], depth + 1);
        if (children)
            XFree(children);
    }
}
} // namespace

int main(int argc, char** argv)
{
    const bool closing = argc > 1 && std::strcmp(argv[1], "--close") == 0;
    if (closing) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s [--close] KEYS SECONDS\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "OpenWatch: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "OpenWatch: the server has no DAMAGE\n");
        return 2;
    }
    const std::vector<KeyCode> keys = keysOf(display, argv[1]);
    if (keys.empty()) {
        std::fprintf(stderr, "OpenWatch: unknown keys %s\n", argv[1]);
        return 2;
    }
    const double limit = std::atof(argv[2]) * 1e3;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now();
    for (KeyCode code : keys)
        XTestFakeKeyEvent(display, code, True, CurrentTime);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        XTestFakeKeyEvent(display, *it, False, CurrentTime);
    XFlush(display);

    auto figure = [](double ms) {
        return ms < 0 ? std::string("never") : std::to_string(int(ms * 10 + 0.5) / 10.0);
    };
    if (closing) {
        double unmapped = -1;
        while (unmapped < 0 && now() - start < limit) {
            if (!XPending(display)) {
                pollfd fd{ConnectionNumber(display), POLLIN, 0};
                poll(&fd, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == UnmapNotify && event.xunmap.event == root)
                unmapped = now() - start;
        }
        std::printf("close %s\n", figure(unmapped).c_str());
        XCloseDisplay(display);
        return unmapped < 0 ? 1 : 0;
    }

    double mapped = -1;
    double painted = -1;
    while (painted < 0 && now() - start < limit) {
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 20);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root && mapped < 0) {
            mapped = now() - start;
            watchDamage(display, event.xmap.window);
            XSync(display, False);
        } else if (event.type == damageEvent + XDamageNotify && mapped >= 0) {
            painted = now() - start;
        }
    }
    std::printf("open %s %s\n", figure(mapped).c_str(), figure(painted).c_str());
    XCloseDisplay(display);
    return mapped < 0 ? 1 : 0;
}
