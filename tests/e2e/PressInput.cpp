/* Presses a key or clicks the mouse through the XTest extension and tells when: prints
 * "pressed <ms>", the CLOCK_MONOTONIC time (milliseconds) taken just before the press went to
 * the display, so a script can set what it hears against the very moment of the press.
 *
 * Usage: PressInput key <keysym name>      (a press and a release to the focused window)
 *        PressInput click <x> <y>          (moves there first, then button 1) */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "MonotonicMs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display || argc < 3)
        return 2;
    double at = 0;
    if (std::strcmp(argv[1], "key") == 0) {
        const KeySym sym = XStringToKeysym(argv[2]);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0)
            return 2;
        at = monotonicMs();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    } else if (std::strcmp(argv[1], "click") == 0 && argc >= 4) {
        XTestFakeMotionEvent(display, -1, std::atoi(argv[2]), std::atoi(argv[3]), CurrentTime);
        XSync(display, False);
        at = monotonicMs();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else {
        return 2;
    }
    XSync(display, False);
    std::printf("pressed %.1f\n", at);
    XCloseDisplay(display);
    return 0;
}
