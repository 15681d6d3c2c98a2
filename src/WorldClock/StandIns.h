#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class WorldClockPanelController : public SharedController<WorldClockPanelController> {
public:
    WorldClockPanelController() : SharedController(QStringLiteral("WorldClockPanelController")) {}
};
