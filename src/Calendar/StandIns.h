#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class CalendarPanelController : public SharedController<CalendarPanelController> {
public:
    CalendarPanelController() : SharedController(QStringLiteral("CalendarPanelController")) {}
};
