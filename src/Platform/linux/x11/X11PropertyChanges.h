#pragma once

// Property changes on Qt's connection, for the backends that follow a window's properties (the
// root's active window, desktop and client lists; a full-screen client's state). One filter on
// the application's native events hands each property notice to every subscription; the rest
// of the events pass it untouched, and Qt sees every event as before.

#include <functional>

#include <xcb/xcb.h>

namespace Platform::linux_backend::x11 {

class PropertyChanges final {
public:
    using Handler = std::function<void(const xcb_property_notify_event_t&)>;

    // Hears every property notice Qt's connection gets from now until this is destroyed,
    // having the server tell `window`'s changes (usually the root) as well. Main thread, with
    // the GUI application running on X11.
    PropertyChanges(xcb_window_t window, Handler handler);
    ~PropertyChanges();
    PropertyChanges(const PropertyChanges&) = delete;
    PropertyChanges& operator=(const PropertyChanges&) = delete;

    // Has the server tell `window`'s property changes too (what Qt hears there is kept).
    void add(xcb_window_t window);

private:
    friend class PropertyNoticeFilter;
    Handler handler_;
};

} // namespace Platform::linux_backend::x11
