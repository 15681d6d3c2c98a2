#pragma once

#include <memory>

// What the Shelf's panel asks of the app around it. By itself it closes nothing else; the app's
// wiring installs its own answers, and a test its fakes. Main thread only.
class FloatingShelfHost {
public:
    virtual ~FloatingShelfHost() = default;

    // Closes the capsule navigation before the Shelf shows: the two never show together.
    virtual void dismissNavigation();

    // The installed host, else the one that closes nothing.
    static FloatingShelfHost& current();
    // Null puts the default back.
    static void install(std::shared_ptr<FloatingShelfHost> host);
};
