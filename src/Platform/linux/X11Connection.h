#pragma once

// Plain access to Qt's own xcb connection for the X11 backends, with the few EWMH reads they
// share. Every function answers "nothing" when the app does not run on X11 (offscreen,
// Wayland), so a backend can fall back to what its simulation does.

#include <QByteArray>
#include <QList>

#include <optional>

#include <xcb/xcb.h>

namespace Platform::linux_backend::x11 {

xcb_connection_t* connection();
// The name of the display Qt itself talks to (so a "-display" argument is honoured), for
// backends that open a connection of their own; empty for the default display.
QByteArray displayName();
xcb_window_t root();
xcb_atom_t atom(const char* name);

// A 32-bit list property (CARDINAL, WINDOW, ATOM ...); none when absent or of another type.
std::optional<QList<quint32>> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
std::optional<quint32> cardinal(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
void setCardinal(xcb_window_t window, xcb_atom_t property, quint32 value);

// The managed client windows, bottom first (_NET_CLIENT_LIST_STACKING).
std::optional<QList<xcb_window_t>> clientStacking();
std::optional<xcb_window_t> activeWindow();
std::optional<quint32> currentDesktop();
QList<xcb_atom_t> windowStates(xcb_window_t window);

// Sends an EWMH request about `window` to the window manager.
void sendToWindowManager(xcb_window_t window, xcb_atom_t type, const quint32 (&data)[5]);

} // namespace Platform::linux_backend::x11
