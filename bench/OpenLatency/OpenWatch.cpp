// OpenWatch KEYS SECONDS
// Presses KEYS ("super+alt+1": keysym names joined by "+", the last one the key) through XTEST
// and prints "open MAPPED PAINTED": milliseconds from just before the press until a top-level
// window was mapped, and until the first damage (a painted frame) of the program's own window
// in it or of one inside that; "open never never" when nothing was mapped within SECONDS,
// "open MAPPED never" when it was but nothing was painted. The window manager's frame around a
// program's window is not the program's picture: what the frame paints as it maps is left out.
// OPEN_WATCH_TRACE=1 tells each damage after the map, and of which window, on standard error.
// OpenWatch --settle QUIET KEYS SECONDS
// OpenWatch --settle QUIET --exec SECONDS PROGRAM [ARGUMENT ...]
// Presses KEYS, or starts PROGRAM, and prints "settle MAPPED PAINTED SETTLED START": MAPPED and
// PAINTED as above; SETTLED the milliseconds until the screen's last change that QUIET ms
// without one followed (the picture stopped changing: every card and icon is in); START the
// moment of the press on the monotonic clock, in ms, to time a program's own log lines by.
// "never" for what did not come; a press may also change a window already shown (MAPPED and
// PAINTED are then "never"). A started PROGRAM is left running, and its process id printed last.
// OpenWatch --close KEYS SECONDS
// Presses KEYS the same way and prints "close UNMAPPED": milliseconds until a top-level window
// was unmapped (without a compositor the screen shows what lay under it from then on), or
// "close never".
#include "WatchSupport.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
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

// The program's own window at or inside a window the window manager mapped: the one that
// carries WM_STATE (the frame of a managed window does not), found breadth first; the window
// itself when none does (an unmanaged one, or no window manager).
Window clientOf(Display* display, Window window)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    std::vector<Window> level{window};
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<Window> next;
        for (Window w : level) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(display, w, wmState, 0, 0, False, AnyPropertyType, &type,
                                   &format, &count, &after, &data) == Success) {
                if (data)
                    XFree(data);
                if (type != None)
                    return w;
            }
            Window root = 0;
            Window parent = 0;
            Window* children = nullptr;
            unsigned int n = 0;
            if (XQueryTree(display, w, &root, &parent, &children, &n)) {
                next.insert(next.end(), children, children + n);
                if (children)
                    XFree(children);
            }
        }
        level = std::move(next);
    }
    return window;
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
    const char* self = argv[0];
    const bool closing = argc > 1 && std::strcmp(argv[1], "--close") == 0;
    if (closing) {
        --argc;
        ++argv;
    }
    double quiet = -1;
    if (!closing && argc > 2 && std::strcmp(argv[1], "--settle") == 0) {
        quiet = std::atof(argv[2]);
        argc -= 2;
        argv += 2;
    }
    char** program = nullptr;
    if (quiet > 0 && argc > 3 && std::strcmp(argv[1], "--exec") == 0) {
        program = argv + 3;
        argv[1] = argv[2]; // SECONDS
        argc = 2;
    }
    if (argc < (program ? 2 : 3)) {
        std::fprintf(stderr,
                     "usage: %s [--close | --settle QUIET] KEYS SECONDS\n"
                     "       %s --settle QUIET --exec SECONDS PROGRAM [ARGUMENT ...]\n",
                     self, self);
        return 2;
    }
    Display* display = watch::openDisplay("OpenWatch: no display");
    if (!display)
        return 2;
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "OpenWatch: the server has no DAMAGE\n");
        return 2;
    }
    const std::vector<KeyCode> keys = program ? std::vector<KeyCode>{} : keysOf(display, argv[1]);
    if (!program && keys.empty()) {
        std::fprintf(stderr, "OpenWatch: unknown keys %s\n", argv[1]);
        return 2;
    }
    const double limit = std::atof(argv[program ? 1 : 2]) * 1e3;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = watch::now();
    pid_t child = 0;
    if (program) {
        child = fork();
        if (child == 0) {
            close(ConnectionNumber(display));
            // Its output is not ours: a caller reading ours to the end would wait for it.
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execvp(program[0], program);
            _exit(127);
        }
        if (child < 0) {
            std::fprintf(stderr, "OpenWatch: cannot start %s\n", program[0]);
            return 2;
        }
    }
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
        while (unmapped < 0 && watch::now() - start < limit) {
            if (!XPending(display)) {
                pollfd fd{ConnectionNumber(display), POLLIN, 0};
                poll(&fd, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == UnmapNotify && event.xunmap.event == root)
                unmapped = watch::now() - start;
        }
        std::printf("close %s\n", figure(unmapped).c_str());
        XCloseDisplay(display);
        return unmapped < 0 ? 1 : 0;
    }

    double mapped = -1;
    double painted = -1;
    if (quiet > 0) {
        // The root's damage is every change on the screen; a window already shown whose
        // picture a key changes (a section chosen) settles as one just mapped does.
        const Damage screen = XDamageCreate(display, root, XDamageReportNonEmpty);
        // OPEN_WATCH_TRACE=1 tells each change and where it was, on standard error.
        const bool trace = std::getenv("OPEN_WATCH_TRACE") != nullptr;
        if (trace)
            watchDamage(display, root);
        XSync(display, False);
        double settled = -1;
        while (watch::now() - start < limit &&
               (settled < 0 || watch::now() - start - settled < quiet)) {
            if (!XPending(display)) {
                pollfd fd{ConnectionNumber(display), POLLIN, 0};
                poll(&fd, 1, 10);
                continue;
            }
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root && mapped < 0) {
                mapped = watch::now() - start;
            } else if (event.type == damageEvent + XDamageNotify) {
                settled = watch::now() - start;
                if (trace) {
                    const auto& area = reinterpret_cast<XDamageNotifyEvent*>(&event)->area;
                    std::fprintf(stderr, "damage %.1f ms %dx%d+%d+%d of 0x%lx\n", settled,
                                 area.width, area.height, area.x, area.y,
                                 reinterpret_cast<XDamageNotifyEvent*>(&event)->drawable);
                    XDamageSubtract(display, reinterpret_cast<XDamageNotifyEvent*>(&event)->damage,
                                    None, None);
                }
                if (painted < 0 && mapped >= 0)
                    painted = settled;
                XDamageSubtract(display, screen, None, None);
            }
        }
        // The program is left running for its caller to close, by the id printed last.
        std::printf("settle %s %s %s %.1f", figure(mapped).c_str(), figure(painted).c_str(),
                    figure(settled).c_str(), start);
        if (child > 0)
            std::printf(" %d", int(child));
        std::printf("\n");
        XCloseDisplay(display);
        return settled < 0 ? 1 : 0;
    }
    const bool trace = std::getenv("OPEN_WATCH_TRACE") != nullptr;
    // Traced, the watch goes on for a while after the first frame, to show what followed it.
    const double traceFor = 300;
    Window frame = None; // watched only to be traced
    while ((painted < 0 || (trace && watch::now() - start - painted < traceFor)) &&
           watch::now() - start < limit) {
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 20);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root && mapped < 0) {
            mapped = watch::now() - start;
            const Window client = clientOf(display, event.xmap.window);
            watchDamage(display, client);
            if (trace) {
                std::fprintf(stderr, "mapped %.1f ms 0x%lx, its program's window 0x%lx\n", mapped,
                             event.xmap.window, client);
                if (client != event.xmap.window) {
                    frame = event.xmap.window;
                    XDamageCreate(display, frame, XDamageReportNonEmpty);
                }
            }
            XSync(display, False);
        } else if (event.type == damageEvent + XDamageNotify && mapped >= 0) {
            const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
            if (trace) {
                std::fprintf(stderr, "damage %.1f ms %dx%d+%d+%d of 0x%lx\n", watch::now() - start,
                             damage->area.width, damage->area.height, damage->area.x,
                             damage->area.y, damage->drawable);
                XDamageSubtract(display, damage->damage, None, None);
            }
            if (painted < 0 && damage->drawable != frame)
                painted = watch::now() - start;
        }
    }
    std::printf("open %s %s\n", figure(mapped).c_str(), figure(painted).c_str());
    XCloseDisplay(display);
    return mapped < 0 ? 1 : 0;
}
