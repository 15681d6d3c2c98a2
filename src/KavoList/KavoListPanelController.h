#pragma once

// The KavoList list panel's controller of the builds with one menu-bar icon per tool. Handed
// the app model at launch; the panel itself is not built yet.

#include "AppSupport/StandIn.h"

class KavoListPanelController : public SharedController<KavoListPanelController> {
public:
    KavoListPanelController() : SharedController(QStringLiteral("KavoListPanelController")) {}
};
