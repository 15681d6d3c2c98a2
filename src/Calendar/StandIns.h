#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class CalendarPanelController : public SharedController<CalendarPanelController> {
public:
    CalendarPanelController() : SharedController(QStringLiteral("CalendarPanelController")) {}
};

class CalendarModel : public ToolSwitch {
public:
    CalendarModel() : ToolSwitch(QStringLiteral("calendar.enabled"))
    {
        StandIn::record(QStringLiteral("CalendarModel.init"));
    }
};
