#include "App/AppModel.h"
#include "App/FloatingToolsSetup.h"
#include "Floating/Panels/FloatingToolHost.h"
#include "WorldClock/FloatingWorldClockView.h"
#include "WorldClock/WorldClockModel.h"

namespace FloatingToolsSetup {

// The strip of clocks over the app's world-clock model; no key or Escape handler of its own,
// so Escape closes the tool.
FloatingTools::Wiring configureWorldClock(AppModel& model)
{
    WorldClockModel* worldClock = &model.worldClock();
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
