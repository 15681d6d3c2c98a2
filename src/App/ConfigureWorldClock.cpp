#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "WorldClock/FloatingWorldClockView.h"
#include "WorldClock/WorldClockListView.h"
#include "WorldClock/WorldClockModel.h"
#include "WorldClock/WorldClockPanelController.h"

namespace FloatingToolsSetup {

// The strip of clocks over the app's world-clock model; no key or Escape handler of its own,
// so Escape closes the tool. The list panel of the builds with one icon per tool lists the
// same model and follows the app's usage-hints switch.
FloatingTools::Wiring configureWorldClock(AppModel& model)
{
    WorldClockModel* worldClock = &model.worldClock();
    WorldClockPanelController::shared().makeContent = [](QObject* appModel) -> QWidget* {
        auto* app = qobject_cast<AppModel*>(appModel);
        if (!app)
            return nullptr;
        auto* list = new WorldClockListView(app->worldClock());
        list->setShowUsageHints(app->showUsageHints());
        QObject::connect(app, &AppModel::showUsageHintsChanged, list,
                         [list, app] { list->setShowUsageHints(app->showUsageHints()); });
        return list;
    };
    return {FloatingToolID::worldClock,
            [worldClock] {
                return new FloatingWorldClockView(
                    *worldClock, FloatingTools::host(FloatingToolID::worldClock).layout());
            },
            {},
            {},
            {}};
}

} // namespace FloatingToolsSetup
