#pragma once

// The clipboard panel's own hot key: at most one registered combination under the signature
// "CLHP", whose presses toggle the clipboard panel centred on the screen. Registered only in
// builds with one menu-bar icon per tool; the shipping app and prototype launches open the
// clipboard through the global shortcuts and grab nothing here. Main thread only.

#include "Clipboard/HotkeyChoice.h"
#include "Platform/HotKeys.h"

#include <optional>

class HotkeyCenter {
public:
    static constexpr quint32 signature = Platform::fourCharCode("CLHP");
    static constexpr quint32 hotKeyID = 1;

    static HotkeyCenter& shared();

    // Releases the key held, then registers the choice; false when the system refused it.
    // Registers nothing (and succeeds) in the shipping app and prototype launches.
    bool registerChoice(HotkeyChoice choice);
    void release();
    bool isRegistered() const { return ref_.has_value(); }

private:
    std::optional<Platform::HotKeyRef> ref_;
};
