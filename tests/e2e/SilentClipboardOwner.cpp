// Another program that takes the display's CLIPBOARD and never answers a request for its
// content, as a hung program does. It prints "READY" once it owns the selection and counts
// the requests it ignores ("ASKED <n>"). SIGTERM ends it.
#include <cstdio>

#include <X11/Xlib.h>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    XSync(display, False);
    if (XGetSelectionOwner(display, clipboard) != window)
        return 1;
    std::printf("READY\n");
    std::fflush(stdout);
    int asked = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) {
            std::printf("ASKED %d\n", ++asked);
            std::fflush(stdout);
        }
    }
}
