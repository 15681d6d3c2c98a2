#pragma once

#include <memory>

// The seam through which a feature asks what lies around it: one instance of `Interface` that the
// app's wiring (or a test) puts in place, and the interface's own default answers while none is.
// `Interface` derives from `Installed<Interface>` and is itself the default. Main thread only.
// It lives on the ground floor so that FileKit and Platform reach it too; the floors above include
// it as "AppSupport/Installed.h".
template <class Interface> class Installed {
public:
    // The installed instance, else the default one.
    static Interface& current()
    {
        static Interface fallback;
        const auto& installed = slot();
        return installed ? *installed : fallback;
    }
    // Whether an instance is in place, for a caller that skips work nobody would hear of.
    static bool isInstalled() { return slot() != nullptr; }
    // Null puts the default back.
    static void install(std::shared_ptr<Interface> instance) { slot() = std::move(instance); }

protected:
    Installed() = default;
    ~Installed() = default;

private:
    static std::shared_ptr<Interface>& slot()
    {
        static std::shared_ptr<Interface> installed;
        return installed;
    }
};
