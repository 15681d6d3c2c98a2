// Another program's text window for bench/text-expansion.sh, with the shipping app running on
// the same display: each round types "omw" into the window through XTEST, then times from just
// before the space that ends the shortcut until the window holds "On my way! " (the snippet in
// place of the shortcut, and the space after it). Then the keys alone: the same key events the
// app sends (four BackSpaces, then "On my way! " with Shift for the O and the !), after a "b"
// that ends nothing, sent from this program's own connection into a plain X window (no
// toolkit, nothing but the key events read off the connection) until all of them arrived: what
// the X server takes to hand those keys to any window, below which no expansion can go. The
// time the app adds in a round is its expansion less its floor. Then, in the cleared text window,
// from just before `xdotool type` of that same text starts until the window holds it. Prints a
// line per round ("round N: expansion MS floor MS part MS xdotool MS"), then the lowest, the
// median and the highest of each, the last line
// "expansion LOW MED HIGH floor LOW MED HIGH part LOW MED HIGH xdotool LOW MED HIGH". Exits 1
// when a round did not end in the text.
// Usage: ExpansionWatch [rounds, default 20]
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <vector>

namespace {

// Runs the event loop until `done` holds; false after `ms`.
template <typename Done> bool runUntil(Done done, int ms = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
    return true;
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void tap(Display* display, KeyCode code)
{
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
}

void press(Display* display, KeySym sym)
{
    tap(display, XKeysymToKeycode(display, sym));
    XFlush(display);
}

// The keys the app sends for the snippet, in one go as it sends them: `erase` BackSpaces, then
// each character from its key, with Shift around the ones on the shifted level.
void sendSnippetKeys(Display* display, int erase, const char* text)
{
    const KeyCode backSpace = XKeysymToKeycode(display, XK_BackSpace);
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    for (int i = 0; i < erase; ++i)
        tap(display, backSpace);
    for (const char* c = text; *c; ++c) {
        const auto sym = static_cast<KeySym>(static_cast<unsigned char>(*c));
        const KeyCode code = XKeysymToKeycode(display, sym);
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != sym;
        if (shifted)
            XTestFakeKeyEvent(display, shift, True, CurrentTime);
        tap(display, code);
        if (shifted)
            XTestFakeKeyEvent(display, shift, False, CurrentTime);
    }
    XFlush(display);
}

struct Figures {
    double low;
    double median;
    double high;
};

Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

// A bare X window on a connection of its own, which takes the keyboard focus and counts the
// key presses that reach it: the floor under a snippet typed into any program.
class PlainWindow {
public:
    explicit PlainWindow(Display* display) : display_(display)
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = WhitePixel(display_, DefaultScreen(display_));
        attributes.event_mask = KeyPressMask | FocusChangeMask | StructureNotifyMask;
        window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 60, 0,
                                CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
        XMapRaised(display_, window_);
        XSync(display_, False);
        wait([](const XEvent& e) { return e.type == MapNotify; });
    }
    ~PlainWindow() { XDestroyWindow(display_, window_); }

    // Takes the focus; false when it did not come.
    bool focus()
    {
        XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
        XSync(display_, False);
        return wait([](const XEvent& e) { return e.type == FocusIn; });
    }
    // Waits for `count` presses of keys that are not modifiers; false after 3 s.
    bool takePresses(int count)
    {
        int seen = 0;
        return wait([&](XEvent& e) {
            if (e.type != KeyPress)
                return false;
            const KeySym sym = XLookupKeysym(&e.xkey, 0);
            if (!IsModifierKey(sym))
                ++seen;
            return seen == count;
        });
    }

private:
    template <typename Done> bool wait(Done done)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 3000) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (done(event))
                    return true;
            }
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            poll(&fd, 1, 5);
        }
        return false;
    }

    Display* display_;
    Window window_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    Display* presser = XOpenDisplay(nullptr);
    if (!presser) {
        std::fprintf(stderr, "ExpansionWatch: no X display\n");
        return 2;
    }
    QPlainTextEdit edit;
    edit.setWindowTitle(QStringLiteral("expansion target"));
    edit.resize(420, 140);
    edit.show();
    edit.activateWindow();
    if (!runUntil([&] { return edit.isActiveWindow() && edit.hasFocus(); }, 10000)) {
        std::fprintf(stderr, "ExpansionWatch: the window did not take the keyboard\n");
        return 2;
    }
    settle(500);
    Display* plainDisplay = XOpenDisplay(nullptr);
    if (!plainDisplay) {
        std::fprintf(stderr, "ExpansionWatch: no X display\n");
        return 2;
    }
    PlainWindow plain(plainDisplay);
    // Gives the keyboard back to the text window, as the window manager saw it last.
    auto refocus = [&] {
        XSetInputFocus(presser, Window(edit.winId()), RevertToPointerRoot, CurrentTime);
        XFlush(presser);
        return runUntil([&] { return edit.isActiveWindow() && edit.hasFocus(); });
    };

    const QString snippet = QStringLiteral("On my way! ");
    std::vector<double> expansions;
    std::vector<double> floors;
    std::vector<double> parts;
    std::vector<double> typed;
    bool whole = true;
    for (int round = 1; round <= rounds; ++round) {
        edit.clear();
        settle(100);
        for (const KeySym sym : {XK_o, XK_m, XK_w})
            press(presser, sym);
        if (!runUntil([&] { return edit.toPlainText() == QLatin1String("omw"); })) {
            std::fprintf(stderr, "ExpansionWatch: round %d: the shortcut did not arrive\n", round);
            return 1;
        }
        settle(50);
        QElapsedTimer clock;
        clock.start();
        press(presser, XK_space);
        const bool expanded = runUntil([&] { return edit.toPlainText() == snippet; });
        const double expansion = double(clock.nsecsElapsed()) / 1e6;
        // The app puts the clipboard back 0.35 s after its paste; the next text comes after.
        settle(800);
        // The keys alone, into the plain window: "b", then the snippet's keys, 16 presses
        // besides Shift's.
        const bool focused = plain.focus();
        settle(50);
        clock.restart();
        press(presser, XK_b);
        sendSnippetKeys(presser, 4, "On my way! ");
        const bool keysAlone = focused && plain.takePresses(16);
        const double byKeys = double(clock.nsecsElapsed()) / 1e6;
        if (!refocus()) {
            std::fprintf(stderr, "ExpansionWatch: round %d: the text window lost the keyboard\n",
                         round);
            return 1;
        }
        settle(300);
        edit.clear();
        settle(100);
        QProcess xdotool;
        clock.restart();
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("type"), snippet});
        const bool done = runUntil([&] { return edit.toPlainText() == snippet; });
        const double byXdotool = double(clock.nsecsElapsed()) / 1e6;
        xdotool.waitForFinished(3000);
        if (!expanded || !keysAlone || !done) {
            std::printf("round %d: %s\n", round,
                        !expanded    ? "the snippet did not go in"
                        : !keysAlone ? "the keys alone did not arrive"
                                     : "xdotool's text did not arrive");
            whole = false;
            continue;
        }
        expansions.push_back(expansion);
        floors.push_back(byKeys);
        parts.push_back(expansion - byKeys);
        typed.push_back(byXdotool);
        std::printf("round %d: expansion %.2f floor %.2f part %.2f xdotool %.1f\n", round,
                    expansion, byKeys, expansion - byKeys, byXdotool);
        std::fflush(stdout);
        settle(300);
    }
    XCloseDisplay(presser);
    if (expansions.empty())
        return 1;
    const Figures e = figures(expansions);
    const Figures f = figures(floors);
    const Figures p = figures(parts);
    const Figures x = figures(typed);
    std::printf("expansion %.2f %.2f %.2f floor %.2f %.2f %.2f part %.2f %.2f %.2f "
                "xdotool %.1f %.1f %.1f\n",
                e.low, e.median, e.high, f.low, f.median, f.high, p.low, p.median, p.high, x.low,
                x.median, x.high);
    return whole ? 0 : 1;
}
