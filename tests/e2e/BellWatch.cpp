// Watches the X server's bell for the end-to-end cases: prints "READY" once it listens, then
// "BELL" for every ring of the bell by any client, so a case can tell that the app beeped.
#include <X11/XKBlib.h>

#include <cstdio>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
        return 1;
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    XSync(display, False);
    std::puts("READY");
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == event && reinterpret_cast<XkbAnyEvent*>(&e)->xkb_type == XkbBellNotify) {
            std::puts("BELL");
            std::fflush(stdout);
        }
    }
}
