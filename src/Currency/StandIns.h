#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class CurrencyPanelController : public SharedController<CurrencyPanelController> {
public:
    CurrencyPanelController() : SharedController(QStringLiteral("CurrencyPanelController")) {}
};
