#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class TimerPanelController : public SharedController<TimerPanelController> {
public:
    TimerPanelController() : SharedController(QStringLiteral("TimerPanelController")) {}
};
