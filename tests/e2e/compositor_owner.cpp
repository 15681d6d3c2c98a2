// For the end-to-end scripts: waits until a compositor owns the display's compositing
// selection ("_NET_WM_CM_S0"), or until none does with "--gone", checking every 50 ms for at
// most ten seconds. Exits 0 once that holds, 1 when it did not in time, 2 without a display.
#include <X11/Xlib.h>

#include <cstring>
#include <ctime>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    const bool gone = argc > 1 && std::strcmp(argv[1], "--gone") == 0;
    const Atom selection = XInternAtom(display, "_NET_WM_CM_S0", False);
    int status = 1;
    const std::time_t deadline = std::time(nullptr) + 10;
    while (std::time(nullptr) < deadline) {
        const bool owned = XGetSelectionOwner(display, selection) != None;
        if (owned != gone) {
            status = 0;
            break;
        }
        timespec pause{0, 50 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    XCloseDisplay(display);
    return status;
}
