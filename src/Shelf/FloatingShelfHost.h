#pragma once

#include "AppSupport/Installed.h"

#include <memory>

// What the Shelf's panel asks of the app around it. By itself it closes nothing else; the app's
// wiring installs its own answers, and a test its fakes. Main thread only.
class FloatingShelfHost : public Installed<FloatingShelfHost> {
public:
    virtual ~FloatingShelfHost() = default;

    // Closes the capsule navigation before the Shelf shows: the two never show together.
    virtual void dismissNavigation();
};
