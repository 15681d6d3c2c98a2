#pragma once

#include "AppSupport/Installed.h"
#include "Platform/Geometry.h"

#include <QString>

#include <memory>
#include <optional>

// What the dock asks of the app around it: the Shelf's drags and button, the settings window and
// the usage hints switch. By itself the dock knows no Shelf, opens nothing and shows its hints;
// the app's wiring installs its own answers, and a test its fakes. Main thread only.
class KavoDockHost : public Installed<KavoDockHost> {
public:
    virtual ~KavoDockHost() = default;

    // Whether a drag's text is a Shelf tile on the move: such a drag pops no dock up.
    virtual bool isInternalShelfDrag(const QString& text) const;
    // The Shelf's menu-bar button, y-up; none while it has none.
    virtual std::optional<Platform::ScreenRect> shelfButtonFrame() const;
    // Opens the settings window at the KavoDock page.
    virtual void openSettings();
    virtual bool showUsageHints() const;
};
