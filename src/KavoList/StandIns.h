#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class KavoListPanelController : public SharedController<KavoListPanelController> {
public:
    KavoListPanelController() : SharedController(QStringLiteral("KavoListPanelController")) {}
};
