#pragma once

// The end of the X server under a running app (a logout, a display server that crashed). Left to
// themselves, Xlib ends the process from whichever thread first reads the closed socket, and Qt
// calls exit() from the middle of its event loop: static objects are then destroyed while
// threads still run, and a thread that ends the process joins itself. Here the loss is noticed
// once, on any connection, and the app leaves through its own quit steps on the main thread:
// they run, the process ends with status 0, and nothing is torn down after them.

#include <QByteArray>

#include <functional>

namespace Platform::linux_backend::x11 {

// Takes over from Qt's handlers; main thread, after the QGuiApplication exists. `quitSteps`
// is what the app does on a termination request once its event loop has returned (save the
// stores, first of all); it runs at most once, on the main thread.
void handleConnectionLoss(std::function<void()> quitSteps);

// An Xlib display of our own (a Display*) that must not end the process when the server goes
// away: Xlib calls on it fail from then on, and the loss is reported as above.
void surviveLoss(void* display);
// XOpenDisplay of `name` (empty: the default display) made to survive the loss; null when the
// display cannot be opened.
void* openDisplay(const QByteArray& name);

// Any thread: the server is gone (once true, true for good).
bool isConnectionLost();
// Any thread: a connection of ours found the server gone. The first report asks the main
// loop to quit; later ones do nothing.
void noteConnectionLost();

} // namespace Platform::linux_backend::x11
