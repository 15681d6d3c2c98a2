#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class CalculatorPanelController : public SharedController<CalculatorPanelController> {
public:
    CalculatorPanelController() : SharedController(QStringLiteral("CalculatorPanelController")) {}
};
