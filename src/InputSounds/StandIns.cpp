#include "InputSounds/StandIns.h"

#include "AppSupport/StandIn.h"

InputSoundMonitor& InputSoundMonitor::shared()
{
    static InputSoundMonitor monitor;
    return monitor;
}

void InputSoundMonitor::apply()
{
    StandIn::record(QStringLiteral("InputSoundMonitor.apply"));
}
