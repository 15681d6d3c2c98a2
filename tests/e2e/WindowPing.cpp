// Asks another program's window whether its program's main loop answers, the way a window
// manager does before it calls a program "not responding": `e2e-window-ping WINDOW [SECONDS]`
// sends a _NET_WM_PING to the window every 10 ms for SECONDS (default: until one answer) and
// prints "PONG ms=<latency>" for each answer, then "LONGEST ms=<latency>" (a ping still
// unanswered at the end counts with its age). The toolkit answers the ping from its main
// thread, so the longest wait is the longest time that thread did not turn.
#include "MonotonicMs.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include <poll.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: e2e-window-ping WINDOW [SECONDS]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const Window window = Window(std::strtoul(argv[1], nullptr, 0));
    const double seconds = argc > 2 ? std::atof(argv[2]) : 0;
    const Window root = DefaultRootWindow(display);
    // The answer goes to the root window for those who watch its structure (the toolkit sends it
    // with that mask), or its children's.
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);

    std::map<unsigned long, double> sent; // stamp -> time sent
    unsigned long stamp = 1;
    double longest = 0;
    const double start = monotonicMs();
    double nextPing = start;
    bool answered = false;
    for (;;) {
        const double now = monotonicMs();
        if (seconds > 0 ? now - start >= seconds * 1000 : answered)
            break;
        if (now >= nextPing && (seconds > 0 || sent.empty())) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(ping);
            event.xclient.data.l[1] = long(stamp);
            event.xclient.data.l[2] = long(window);
            XSendEvent(display, window, False, NoEventMask, &event);
            XFlush(display);
            sent[stamp++] = now;
            nextPing = now + 10;
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols ||
                Atom(event.xclient.data.l[0]) != ping)
                continue;
            const auto it = sent.find(static_cast<unsigned long>(event.xclient.data.l[1]));
            if (it == sent.end())
                continue;
            const double latency = monotonicMs() - it->second;
            longest = latency > longest ? latency : longest;
            sent.erase(it);
            answered = true;
            std::printf("PONG ms=%.0f\n", latency);
            std::fflush(stdout);
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, 5);
    }
    for (const auto& [id, at] : sent) {
        (void)id;
        const double age = monotonicMs() - at;
        longest = age > longest ? age : longest;
    }
    std::printf("LONGEST ms=%.0f\n", longest);
    return 0;
}
