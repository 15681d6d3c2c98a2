#include "Navigation/StandIns.h"

#include "AppSupport/RunKinds.h"
#include "AppSupport/StandIn.h"

namespace {
bool hasMainMenuBarItem()
{
    return RunKinds::isShippingApp() || RunKinds::isPrototypeLaunch();
}
} // namespace

CapsuleNavigation& CapsuleNavigation::shared()
{
    static CapsuleNavigation navigation;
    return navigation;
}

void CapsuleNavigation::install()
{
    StandIn::record(QStringLiteral("CapsuleNavigation.install"));
    if (hasMainMenuBarItem())
        installed_ = true;
}

void CapsuleNavigation::show(bool fromMenuBar)
{
    StandIn::record(fromMenuBar ? QStringLiteral("CapsuleNavigation.show(fromMenuBar: true)")
                                : QStringLiteral("CapsuleNavigation.show(fromMenuBar: false)"));
}

GlobalShortcuts& GlobalShortcuts::shared()
{
    static GlobalShortcuts shortcuts;
    return shortcuts;
}

void GlobalShortcuts::installHandler()
{
    StandIn::record(QStringLiteral("GlobalShortcuts.installHandler"));
    handlerInstalled_ = true;
}

void GlobalShortcuts::registerAll()
{
    StandIn::record(QStringLiteral("GlobalShortcuts.registerAll"));
}

void GlobalShortcuts::observeToolSwitches()
{
    StandIn::record(QStringLiteral("GlobalShortcuts.observeToolSwitches"));
}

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
