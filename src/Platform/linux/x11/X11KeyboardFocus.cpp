#include "Platform/KeyboardFocus.h"

#include "Platform/linux/x11/X11Connection.h"

#include <cstdlib>

namespace Platform {

std::optional<bool> KeyboardFocus::isIn(quint64 window) const
{
    xcb_connection_t* c = linux_backend::x11::connection();
    if (!c || window == 0)
        return std::nullopt;
    auto* focus = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!focus)
        return std::nullopt;
    xcb_window_t current = focus->focus;
    std::free(focus);
    const xcb_window_t root = linux_backend::x11::root();
    // The focus may sit on a child of the client's top-level window (toolkits that focus an
    // inner window): walk up to the root.
    for (int depth = 0; depth < 64 && current != XCB_NONE && current != root; ++depth) {
        if (current == window)
            return true;
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr);
        if (!tree)
            return std::nullopt;
        current = tree->parent;
        std::free(tree);
    }
    return false;
}

} // namespace Platform
