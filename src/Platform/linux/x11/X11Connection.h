#pragma once

// Plain access to Qt's own xcb connection for the X11 backends, with the few EWMH reads they
// share. Every function answers "nothing" when the app does not run on X11 (offscreen,
// Wayland), so a backend can fall back to what its simulation does.

#include "Platform/linux/x11/X11Atoms.h"

#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <optional>

#include <xcb/xcb.h>

namespace Platform::linux_backend::x11 {

xcb_connection_t* connection();
// The name of the display Qt itself talks to (so a "-display" argument is honoured), for
// backends that open a connection of their own; empty for the default display.
QByteArray displayName();
xcb_window_t root();
// An atom of X11Atoms.def on Qt's connection (X11Atoms.h for the others).
xcb_atom_t atom(AtomName name);

// A 32-bit list property (CARDINAL, WINDOW, ATOM ...); none when absent or of another type.
std::optional<QList<quint32>> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
std::optional<quint32> cardinal(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
void setCardinal(xcb_window_t window, xcb_atom_t property, quint32 value);

// The managed client windows, bottom first (_NET_CLIENT_LIST_STACKING).
std::optional<QList<xcb_window_t>> clientStacking();
std::optional<xcb_window_t> activeWindow();
std::optional<quint32> currentDesktop();
QList<xcb_atom_t> windowStates(xcb_window_t window);

// A connection of its own to display `name` (empty: the default) that hears the given raw
// XInput 2.2 events (XI_RawMotion, XI_RawKeyPress ...) of every master device, so a backend
// can listen to the whole display without waking Qt's connection. Null (and the connection
// closed again) when the display or its XInput 2.2 is missing; `opcode` gets XInput's opcode.
// The result is an Xlib Display*, closed with XCloseDisplay.
void* openRawEventDisplay(const QByteArray& name, std::initializer_list<int> events, int* opcode);
// Chooses again which raw events an open raw-event display hears.
void selectRawEvents(void* display, std::initializer_list<int> events);

// Answers a selection request on `c`: tells the requestor its answer is in `property`
// (XCB_ATOM_NONE: refused), at the request's own time.
void notifySelection(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                     xcb_atom_t property);

// Adds property changes to what Qt's connection hears of `window`, keeping whatever else it
// listens for there (on the root, Qt's own events): the mask is widened, never replaced.
void addPropertyChanges(xcb_window_t window);

// Whether `window` is one of this app's own top-level windows. Only windows already created
// are asked: asking one that is not for its id would create it.
bool isOwnWindow(xcb_window_t window);

// Sends an EWMH request about `window` to the window manager.
void sendToWindowManager(xcb_window_t window, xcb_atom_t type, const quint32 (&data)[5]);

} // namespace Platform::linux_backend::x11
