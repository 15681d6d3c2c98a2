#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class WorldClockPanelController : public SharedController<WorldClockPanelController> {
public:
    WorldClockPanelController() : SharedController(QStringLiteral("WorldClockPanelController")) {}
};

class WorldClockModel : public ToolSwitch {
public:
    WorldClockModel() : ToolSwitch(QStringLiteral("worldClock.enabled"))
    {
        StandIn::record(QStringLiteral("WorldClockModel.init"));
    }
};

#include <QString>

class WorldClockSync : public PollingSync {
public:
    WorldClockSync(WorldClockModel* model, QString deviceName);

private:
    WorldClockModel* model_;
    QString deviceName_;
};
