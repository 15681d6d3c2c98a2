#pragma once

#include <Qt>

#include <functional>

namespace Platform {

// The mouse buttons held anywhere on screen and monitors of pointer moves (plain moves and
// left drags). The global monitor sees moves over every application, the local one only over
// our own windows. The pointer location itself is `Screens::pointerLocation`. Main thread only;
// a monitor costs nothing once removed.
class Pointer {
public:
    using MoveHandler = std::function<void()>;
    virtual ~Pointer() = default;

    virtual Qt::MouseButtons pressedButtons() const = 0;
    virtual int addGlobalMoveMonitor(MoveHandler handler) = 0;
    virtual int addLocalMoveMonitor(MoveHandler handler) = 0;
    virtual void removeMonitor(int token) = 0;
    virtual int monitorCount() const = 0;
};

} // namespace Platform
