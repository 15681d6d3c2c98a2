#pragma once

#include "AppSupport/Installed.h"
#include "Platform/Geometry.h"

#include <QList>

// Who hears that the tool panels moved: nobody by default; the floating dock installs itself
// while it runs. Told once on the next turn after any tool panel showed, closed, moved or changed
// size. Main thread only.
class FloatingToolFramesObserver : public Installed<FloatingToolFramesObserver> {
public:
    virtual ~FloatingToolFramesObserver() = default;
    virtual void framesChanged() {}
};

// Where the tool panels stand, for a panel outside the tool hosts (the floating dock) that
// must stand clear of them. Main thread only.
namespace FloatingToolFrames {

// The hosts call it whenever their panel's frame or visibility changes.
void announce();
// The composition frames of every tool panel on screen now (closing ones left out).
QList<Platform::ScreenRect> visible();

} // namespace FloatingToolFrames
