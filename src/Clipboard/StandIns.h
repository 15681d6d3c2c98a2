#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class ClipboardPanelController : public SharedController<ClipboardPanelController> {
public:
    ClipboardPanelController() : SharedController(QStringLiteral("ClipboardPanelController")) {}
};

// Remembers the last other app that was active, the target of a paste.
namespace ClipboardPaster {
void startTrackingOtherApps();
} // namespace ClipboardPaster
