#pragma once

// A window's bounding shape as the X server holds it, for tests that check what a shaped panel
// covers and for pictures that leave the rest out.

#include <QRect>
#include <QRegion>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>

// The window's bounding shape in its own coordinates (its whole rectangle while unshaped);
// empty when the server cannot tell.
inline QRegion boundingShape(xcb_connection_t* connection, xcb_window_t window)
{
    auto* reply = xcb_shape_get_rectangles_reply(
        connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_BOUNDING), nullptr);
    QRegion region;
    if (!reply)
        return region;
    const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    std::free(reply);
    return region;
}
