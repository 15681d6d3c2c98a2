#pragma once

#include "Navigation/CapsuleNavigationHost.h"
#include "Navigation/GlobalShortcutsHost.h"

#include <memory>

// The scripted hosts the navigation and shortcut suites drive: installed on first use, so a
// suite only sets the answers it scripts; its restore puts the real ones back with
// `install(nullptr)`. Main thread only.
namespace ScriptedNavigation {

template <class Scripted, class Interface> Scripted& installed()
{
    static std::shared_ptr<Scripted> host;
    if (!host || &Interface::current() != host.get()) {
        host = std::make_shared<Scripted>();
        Interface::install(host);
    }
    return *host;
}

inline ScriptedCapsuleNavigationHost& navigation()
{
    return installed<ScriptedCapsuleNavigationHost, CapsuleNavigationHost>();
}

inline ScriptedGlobalShortcutsHost& shortcuts()
{
    return installed<ScriptedGlobalShortcutsHost, GlobalShortcutsHost>();
}

} // namespace ScriptedNavigation
