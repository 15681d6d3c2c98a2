#pragma once

#include "AppSupport/RunKinds.h"

// The registry of floating tools. For now it answers the kinds of run that the whole program
// asks about, and opens the tools a prototype launch asked for.
class FloatingTools {
public:
    static bool isShippingApp() { return RunKinds::isShippingApp(); }
    static bool isPrototypeLaunch() { return RunKinds::isPrototypeLaunch(); }
    static bool isIsolated() { return RunKinds::isIsolated(); }

    // Opens the tools named by "--show-floating=" or "--floating-calculator".
    static void showRequestedAtLaunch();
};
