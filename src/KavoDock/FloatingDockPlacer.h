#pragma once

#include "KavoDockKit/DockPlacement.h"
#include "Platform/Geometry.h"
#include "Platform/Screens.h"

#include <QSize>
#include <QString>

#include <optional>

class FloatingKavoDock;

// Where the floating dock's panel stands: on the screen it opened on, at the top right of the
// visible frame by the offset the user's last move left, sized to what the root view measures.
// It keeps the offset in the user defaults. Main thread only.
class FloatingDockPlacer final {
public:
    explicit FloatingDockPlacer(FloatingKavoDock& dock) : dock_(dock) {}

    // Picks the screen, measures the root view and puts the panel in place before it shows.
    void placeForShow();
    // Re-measures and places the panel while it shows.
    void refit();
    // Refits now and twice more while the window system may still settle the mapped frame.
    void refitSoon();
    // The window system resized the panel; `wanted` is the size its content asks for.
    void outsideResize(QSize wanted);
    // The user moved the panel: the new offset is kept.
    void panelMoved();
    DockPlacement::Offset offset() const;
    void forgetOffset();
    QString sizingDiagnostics() const;
    // Forgets the screen and the last measure.
    void reset();

private:
    std::optional<Platform::Screens::Screen> currentScreen() const;
    Platform::ScreenRect visibleFrame() const;
    void place(QSize size);

    FloatingKavoDock& dock_;
    std::optional<Platform::Screens::Screen> screen_;
    std::optional<QSize> lastMeasured_;
    bool placing_ = false;
};
