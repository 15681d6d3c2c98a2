#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class WeatherPanelController : public SharedController<WeatherPanelController> {
public:
    WeatherPanelController() : SharedController(QStringLiteral("WeatherPanelController")) {}
};

class WeatherModel : public ToolSwitch {
public:
    WeatherModel() : ToolSwitch(QStringLiteral("weather.enabled"))
    {
        StandIn::record(QStringLiteral("WeatherModel.init"));
    }
};
