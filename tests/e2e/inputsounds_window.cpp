/* A plain X client window that takes the keyboard focus and counts the key presses it gets,
 * so a script can tell that typed keys reached another app: prints "window <id>" once mapped
 * and "keys <n>" after each press, until it is killed. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 300, 200, 0, 0, 0);
    XStoreName(display, window, "inputsounds-target");
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    XMapWindow(display, window);
    int keys = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            printf("window %lu\n", window);
            fflush(stdout);
        } else if (event.type == KeyPress) {
            printf("keys %d\n", ++keys);
            fflush(stdout);
        }
    }
}
