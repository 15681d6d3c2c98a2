/* Another X client holding a key combination: grabs Ctrl+Alt+<key> on the root window, says
 * "grabbed" and waits for events until it is killed. */
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <cstdio>

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display || argc < 2)
        return 2;
    const KeySym sym = XStringToKeysym(argv[1]);
    XGrabKey(display, XKeysymToKeycode(display, sym), ControlMask | Mod1Mask,
             DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync);
    XSync(display, False);
    printf("grabbed\n");
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
