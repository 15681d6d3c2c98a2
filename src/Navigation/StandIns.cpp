#include "Navigation/StandIns.h"

#include "AppSupport/RunKinds.h"
#include "AppSupport/StandIn.h"
#include "Floating/StatusItems/AppMenu.h"
#include "Floating/StatusItems/StatusItemHint.h"
#include "Floating/StatusItems/StatusItems.h"
#include "Platform/StatusBar.h"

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
    if (!hasMainMenuBarItem())
        return;
    installed_ = true;
    if (iconHint_)
        return;
    auto& items = StatusItems::shared();
    auto& item = items.make(StatusItems::Role::navigation(), StatusItems::squareLength, true);
    items.setShown(StatusItems::Role::navigation(), true);
    auto& button = item.button();
    button.setImage(AppMenu::appIconImage());
    button.setAccessibilityLabel(QStringLiteral("Tolvane"));
    iconHint_ =
        new StatusItemHint(button, QStringLiteral("Your Tolvane tools — right-click for Settings"),
                           {}, QStringLiteral("Tolvane"));
    items.setAction(StatusItems::Role::navigation(), [this](Platform::MouseButton click) {
        if (click == Platform::MouseButton::right) {
            if (auto* navigation = StatusItems::shared().item(StatusItems::Role::navigation()))
                AppMenu::popUp(navigation->button(), SettingsTab::general);
            return;
        }
        show(true);
    });
}

void CapsuleNavigation::show(bool fromMenuBar)
{
    StandIn::record(fromMenuBar ? QStringLiteral("CapsuleNavigation.show(fromMenuBar: true)")
                                : QStringLiteral("CapsuleNavigation.show(fromMenuBar: false)"));
    // Until the capsule panel exists, a click on the item offers the app menu in its place.
    if (!fromMenuBar)
        return;
    if (auto* navigation = StatusItems::shared().item(StatusItems::Role::navigation()))
        AppMenu::popUp(navigation->button(), SettingsTab::general);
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

void ModuleBar::updateTimerIcon()
{
    const auto text = timerIconText ? timerIconText() : std::nullopt;
    timerIconTitle_ = text ? QStringLiteral(" ") + *text : QString();
}
