// Another program's text window for bench/text-expansion.sh, with the shipping app running on
// the same display: each round types "omw" into the window through XTEST, then times from just
// before the space that ends the shortcut until the window holds "On my way! " (the snippet in
// place of the shortcut, and the space after it). Then the keys alone: in a cleared window
// "omw" again, and from just before a "b" (which ends nothing) the same key events the app
// sends, straight from this program's own connection with no app in between (four BackSpaces,
// then "On my way! " with Shift for the O and the !), until the window holds the same text:
// what the window itself takes to take those keys in, below which no expansion can go. Then,
// in a cleared window, from just before `xdotool type` of that same text starts until the
// window holds it. Prints a line per round ("round N: expansion MS floor MS xdotool MS"), then
// the lowest and the median of each, the last line
// "expansion LOW MEDIAN floor LOW MEDIAN xdotool LOW MEDIAN". Exits 1 when a round did not end
// in the text.
// Usage: ExpansionWatch [rounds, default 20]
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
};

Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median};
}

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

    const QString snippet = QStringLiteral("On my way! ");
    std::vector<double> expansions;
    std::vector<double> floors;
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
        edit.clear();
        settle(100);
        for (const KeySym sym : {XK_o, XK_m, XK_w})
            press(presser, sym);
        const bool shortcut = runUntil([&] { return edit.toPlainText() == QLatin1String("omw"); });
        settle(50);
        clock.restart();
        press(presser, XK_b);
        sendSnippetKeys(presser, 4, "On my way! ");
        const bool keysAlone = shortcut && runUntil([&] { return edit.toPlainText() == snippet; });
        const double byKeys = double(clock.nsecsElapsed()) / 1e6;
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
                        : !keysAlone ? "the keys alone did not make the snippet"
                                     : "xdotool's text did not arrive");
            whole = false;
            continue;
        }
        expansions.push_back(expansion);
        floors.push_back(byKeys);
        typed.push_back(byXdotool);
        std::printf("round %d: expansion %.2f floor %.2f xdotool %.1f\n", round, expansion, byKeys,
                    byXdotool);
        std::fflush(stdout);
        settle(300);
    }
    XCloseDisplay(presser);
    if (expansions.empty())
        return 1;
    const Figures e = figures(expansions);
    const Figures f = figures(floors);
    const Figures x = figures(typed);
    std::printf("expansion %.2f %.2f floor %.2f %.2f xdotool %.1f %.1f\n", e.low, e.median, f.low,
                f.median, x.low, x.median);
    return whole ? 0 : 1;
}
