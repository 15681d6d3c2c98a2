#pragma once

#include "Platform/KeyEvents.h"

#include <memory>

namespace Platform::linux_backend {

// Key presses through the XTEST extension on a connection of its own to Qt's display, opened
// at the first use. The modifiers are pressed as keys (Control_L, Shift_L, Alt_L, Super_L)
// around the key; held modifiers are read from the server's pointer state with the masks of
// Alt and Super taken from its modifier map. X11 has no secure input: only this process's
// own holds turn it on. Text expansion types
// through the input tap, which sends its keys on its own connection (XTestTyping). Without a
// display or without XTEST nothing is posted and nothing is held.
class XTestKeyEvents final : public KeyEvents {
public:
    XTestKeyEvents();
    ~XTestKeyEvents() override;
    bool post(const QString& keyName, int modifiers) override;
    int heldModifiers() const override;
    bool isAnyKeyDown() const override;
    bool isSecureInputActive() const override { return isSecureInputHeld(); }
    bool postClick(QPoint global) override;

private:
    struct Connection;
    Connection* connection() const;
    mutable std::unique_ptr<Connection> connection_;
    mutable bool tried_ = false;
};

} // namespace Platform::linux_backend
