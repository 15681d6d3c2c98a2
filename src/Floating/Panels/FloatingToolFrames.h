#pragma once

#include "Platform/Geometry.h"

#include <QList>

#include <functional>

// Where the tool panels stand, for a panel outside the tool hosts (the floating dock) that
// must stand clear of them. Main thread only.
namespace FloatingToolFrames {

// Runs once on the next turn after any tool panel showed, closed, moved or changed size; one
// observer at a time (none clears it).
void setObserver(std::function<void()> observer);
// The hosts call it whenever their panel's frame or visibility changes.
void announce();
// The composition frames of every tool panel on screen now (closing ones left out).
QList<Platform::ScreenRect> visible();

} // namespace FloatingToolFrames
