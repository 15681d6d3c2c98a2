#pragma once

#include "Platform/Geometry.h"

#include <Qt>

#include <functional>

namespace Platform {

// The mouse buttons held anywhere on screen and monitors of pointer moves (plain moves and
// left drags). The global monitor sees moves over every application, the local one only over
// our own windows. The pointer location itself is `Screens::pointerLocation`. Main thread only;
// a monitor costs nothing once removed.
//
// `moveTo` puts the pointer at a point of the y-up screen space as a device would move it (the
// windows under it get their motion and crossings), never pressing a button: for the self-check
// hovers, whose caller puts the pointer back where it found it. False when nothing could move it
// (no X server or no XTest).
class Pointer {
public:
    using MoveHandler = std::function<void()>;
    virtual ~Pointer() = default;

    virtual Qt::MouseButtons pressedButtons() const = 0;
    virtual int addGlobalMoveMonitor(MoveHandler handler) = 0;
    virtual int addLocalMoveMonitor(MoveHandler handler) = 0;
    virtual void removeMonitor(int token) = 0;
    virtual int monitorCount() const = 0;
    virtual bool moveTo(ScreenPoint point) = 0;
};

} // namespace Platform
