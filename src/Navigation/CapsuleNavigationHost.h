#pragma once

#include "AppSupport/Installed.h"
#include "Floating/Panels/FloatingToolID.h"
#include "Navigation/NavigationState.h"

#include <functional>
#include <optional>

// What the capsule navigation asks of the world around it: where a chosen destination takes the
// user (a tool's panel, a Desktop category, the settings window), where the main item's icon
// sits, and what the sound menu's "Settings…" opens. The self-check and tests install a
// `ScriptedCapsuleNavigationHost`. Main thread only.
class CapsuleNavigationHost : public Installed<CapsuleNavigationHost> {
public:
    virtual ~CapsuleNavigationHost() = default;

    virtual void route(const NavDestination& destination);
    // The middle of the main item's icon, given what the status bar measured.
    virtual std::optional<double> iconMidX(std::optional<double> measured) const
    {
        return measured;
    }
    virtual void openSoundSettings(FloatingToolID tool);
};

// A host whose answers are given: each function set replaces the real answer, the others stay
// real.
class ScriptedCapsuleNavigationHost final : public CapsuleNavigationHost {
public:
    std::function<void(const NavDestination&)> routeOverride;
    std::function<std::optional<double>()> iconMidXOverride;
    std::function<void(FloatingToolID)> soundSettingsOverride;

    void route(const NavDestination& destination) override
    {
        if (routeOverride)
            routeOverride(destination);
        else
            CapsuleNavigationHost::route(destination);
    }
    std::optional<double> iconMidX(std::optional<double> measured) const override
    {
        return iconMidXOverride ? iconMidXOverride() : measured;
    }
    void openSoundSettings(FloatingToolID tool) override
    {
        if (soundSettingsOverride)
            soundSettingsOverride(tool);
        else
            CapsuleNavigationHost::openSoundSettings(tool);
    }
};
