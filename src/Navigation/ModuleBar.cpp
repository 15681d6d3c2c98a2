#include "Navigation/ModuleBar.h"

#include "AppSupport/StandIn.h"

ModuleBar& ModuleBar::shared()
{
    static ModuleBar bar;
    return bar;
}

void ModuleBar::configure(QObject* appModel)
{
    appModel_ = appModel;
    StandIn::record(QStringLiteral("ModuleBar.configure"));
}

void ModuleBar::applyVisibility()
{
    StandIn::record(QStringLiteral("ModuleBar.applyVisibility"));
}

void ModuleBar::updateTimerIcon()
{
    const auto text = timerIconText ? timerIconText() : std::nullopt;
    timerIconTitle_ = text ? QStringLiteral(" ") + *text : QString();
}
