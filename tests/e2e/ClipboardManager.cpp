// A clipboard manager as desktops run one: it owns CLIPBOARD_MANAGER and, when the program that
// owns the clipboard asks it to save what it holds (SAVE_TARGETS, as a program does as it
// quits), reads the text from that program, answers, and from then on holds the clipboard itself
// and serves that text. Prints "READY" once it owns CLIPBOARD_MANAGER and "SAVED <text>" once
// it took a text over. SIGTERM ends it.
#include <cstdio>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

Display* display;
Window window;
Atom clipboard, manager, saveTargets, targets, utf8, holding;

void answer(const XSelectionRequestEvent& request, Atom property)
{
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

// The owner's text as UTF8_STRING, read while the owner waits for the answer to its request.
bool readClipboard(Time time, std::string& text)
{
    XConvertSelection(display, clipboard, utf8, holding, window, time);
    XFlush(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionNotify || event.xselection.selection != clipboard)
            continue;
        if (event.xselection.property == None)
            return false;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, holding, 0, 1 << 20, True, AnyPropertyType, &type,
                           &format, &count, &after, &data);
        if (!data)
            return false;
        text.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
        return true;
    }
}

} // namespace

int main()
{
    display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    clipboard = XInternAtom(display, "CLIPBOARD", False);
    manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
    saveTargets = XInternAtom(display, "SAVE_TARGETS", False);
    targets = XInternAtom(display, "TARGETS", False);
    utf8 = XInternAtom(display, "UTF8_STRING", False);
    holding = XInternAtom(display, "E2E_HELD", False);
    XSetSelectionOwner(display, manager, window, CurrentTime);
    XSync(display, False);
    if (XGetSelectionOwner(display, manager) != window)
        return 1;
    std::printf("READY\n");
    std::fflush(stdout);
    std::string saved;
    bool holds = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest)
            continue;
        const XSelectionRequestEvent request = event.xselectionrequest;
        if (request.selection == manager && request.target == saveTargets) {
            std::string text;
            const bool read = readClipboard(request.time, text);
            answer(request, read ? request.property : None);
            if (read) {
                saved = text;
                XSetSelectionOwner(display, clipboard, window, CurrentTime);
                holds = XGetSelectionOwner(display, clipboard) == window;
                std::printf("SAVED %s\n", saved.c_str());
                std::fflush(stdout);
            }
        } else if (request.selection == clipboard && holds && request.target == targets) {
            const Atom offered[] = {targets, utf8};
            XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(offered), 2);
            answer(request, request.property);
        } else if (request.selection == clipboard && holds && request.target == utf8) {
            XChangeProperty(display, request.requestor, request.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(saved.data()),
                            int(saved.size()));
            answer(request, request.property);
        } else {
            answer(request, None);
        }
    }
}
