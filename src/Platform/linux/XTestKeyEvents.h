#pragma once

#include "Platform/KeyEvents.h"

#include <memory>

namespace Platform::linux_backend {

// Key presses through the XTEST extension on a connection of its own to Qt's display, opened
// at the first use. The modifiers are pressed as keys (Control_L, Shift_L, Alt_L, Super_L)
// around the key; held modifiers are read from the server's pointer state with the masks of
// Alt and Super taken from its modifier map. X11 has no secure input. Typed text goes key by
// key in the current group; characters the layout lacks go through unused keycodes mapped to
// their keysyms and cleared again shortly after. Every press is announced to the input tap
// first, so text expansion never reads its own typing. Without a display or
// without XTEST nothing is posted and nothing is held.
class XTestKeyEvents final : public KeyEvents {
public:
    XTestKeyEvents();
    ~XTestKeyEvents() override;
    bool post(const QString& keyName, int modifiers) override;
    int heldModifiers() const override;
    bool isAnyKeyDown() const override;
    bool isSecureInputActive() const override { return false; }
    bool deleteBackward(int count) override;
    bool type(const QString& text) override;

    // How long a spare key keeps a character's keysym after the keys were flushed: the target
    // reads the mapping when it translates the press, so it must still be there.
    static constexpr int spareRestoreMilliseconds = 100;

private:
    struct Connection;
    Connection* connection() const;
    mutable std::unique_ptr<Connection> connection_;
    mutable bool tried_ = false;
};

} // namespace Platform::linux_backend
