#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class TimerPanelController : public SharedController<TimerPanelController> {
public:
    TimerPanelController() : SharedController(QStringLiteral("TimerPanelController")) {}
};

class TimerModel : public ToolSwitch {
public:
    TimerModel() : ToolSwitch(QStringLiteral("timer.enabled"))
    {
        StandIn::record(QStringLiteral("TimerModel.init"));
    }
};
