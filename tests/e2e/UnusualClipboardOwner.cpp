// Another program that takes the display's CLIPBOARD and answers in a way no well-behaved one
// does. `E2EUnusualClipboardOwner endless` answers a request for text with an incremental
// transfer that never ends: a full chunk after every deletion, for ever ("SENT <MB>" each
// 100 MB). `E2EUnusualClipboardOwner targets N` lists N junk targets before its UTF-8 text.
// It prints "READY" once it owns the selection and "LOST" when another program takes it; a
// transfer under way goes on after that, as it does in the program this stands for. SIGTERM
// ends it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const bool endless = std::strcmp(argv[1], "endless") == 0;
    const long junk = argc > 2 ? std::atol(argv[2]) : 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom incr = XInternAtom(display, "INCR", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    XSync(display, False);
    if (XGetSelectionOwner(display, clipboard) != window)
        return 1;
    std::printf("READY\n");
    std::fflush(stdout);

    const std::string chunk(256 * 1024, 'x');
    const std::string text = "offered past many types";
    Window requestor = None;
    Atom property = None;
    long long sent = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionClear) {
            std::printf("LOST\n");
            std::fflush(stdout);
            continue;
        }
        if (event.type == PropertyNotify && event.xproperty.window == requestor &&
            event.xproperty.atom == property && event.xproperty.state == PropertyDelete) {
            XChangeProperty(display, requestor, property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(chunk.data()),
                            int(chunk.size()));
            XFlush(display);
            const long long before = sent / 100'000'000;
            sent += static_cast<long long>(chunk.size());
            if (sent / 100'000'000 != before) {
                std::printf("SENT %lld\n", sent / 1'000'000);
                std::fflush(stdout);
            }
            continue;
        }
        if (event.type != SelectionRequest)
            continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = request.property;
        reply.xselection.time = request.time;
        if (request.target == targets) {
            std::vector<Atom> list(size_t(junk), XA_INTEGER);
            list.push_back(targets);
            list.push_back(utf8);
            XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(list.data()),
                            int(list.size()));
        } else if (request.target == utf8 && endless) {
            // A size well within any limit: the transfer only grows past it.
            const long size = 1000;
            XSelectInput(display, request.requestor, PropertyChangeMask);
            XChangeProperty(display, request.requestor, request.property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            requestor = request.requestor;
            property = request.property;
        } else if (request.target == utf8) {
            XChangeProperty(display, request.requestor, request.property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
        } else {
            reply.xselection.property = None;
        }
        XSendEvent(display, request.requestor, False, 0, &reply);
        XFlush(display);
    }
}
