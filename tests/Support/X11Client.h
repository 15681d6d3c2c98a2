#pragma once

// The X11 tests' fixture: another client on the test's X server (the Xvfb display that
// `tolvane_x11_test` starts for each run and names in DISPLAY, the one Qt runs on too). It has
// a connection of its own and presses keys and buttons and moves the pointer through XTest, as
// devices would; tests that need more of the server (windows, selections, grabs) use
// `display()`. Include it after Qt's headers: Xlib's macros clash with them.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

class X11Client {
public:
    X11Client() : display_(XOpenDisplay(nullptr)) {}
    ~X11Client()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    Display* display() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }
    // Waits until the server has handled everything sent so far.
    void sync() { XSync(display_, False); }

    void key(KeySym sym, bool down)
    {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, sym), down ? True : False, 0);
        sync();
    }
    void tap(KeySym sym)
    {
        key(sym, true);
        key(sym, false);
    }
    // By the key's place on the keyboard, whatever the layout makes of it.
    void tapCode(unsigned int keycode)
    {
        XTestFakeKeyEvent(display_, keycode, True, 0);
        XTestFakeKeyEvent(display_, keycode, False, 0);
        sync();
    }
    // Presses the modifiers and taps the key, releasing the modifiers in reverse.
    void chord(std::initializer_list<KeySym> modifiers, KeySym sym)
    {
        for (auto m : modifiers)
            key(m, true);
        tap(sym);
        for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
            key(*it, false);
    }
    void click(unsigned int button)
    {
        XTestFakeButtonEvent(display_, button, True, 0);
        XTestFakeButtonEvent(display_, button, False, 0);
        sync();
    }
    // Moved and pressed in one go, as a fast hand or a script does.
    void moveAndClick(int x, int y)
    {
        XTestFakeMotionEvent(display_, -1, x, y, 0);
        click(1);
    }
    // A device move to an absolute place.
    void moveTo(int x, int y)
    {
        XTestFakeMotionEvent(display_, -1, x, y, 0);
        sync();
    }
    // `count` relative device moves sent together.
    void nudge(int dx, int count = 1)
    {
        for (int i = 0; i < count; ++i)
            XTestFakeRelativeMotionEvent(display_, dx, 0, 0);
        sync();
    }
    // The pointer moved by a program, with no device move.
    void warp(int x, int y)
    {
        XWarpPointer(display_, 0, root(), 0, 0, 0, 0, x, y);
        sync();
    }

private:
    Display* display_;
};

// Fails the test unless Qt runs on the X server and `client` reached it.
#define ASSERT_X11_CLIENT(client)                                                                  \
    do {                                                                                           \
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));                         \
        ASSERT_TRUE((client).isOpen()) << "no connection to the test's X display";                 \
    } while (false)

// Runs the event loop for `milliseconds`, for checks that nothing happens in that time.
inline void runFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}
