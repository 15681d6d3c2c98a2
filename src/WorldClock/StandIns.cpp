#include "WorldClock/StandIns.h"

WorldClockSync::WorldClockSync(WorldClockModel* model, QString deviceName)
    : PollingSync(QStringLiteral("WorldClockSync")), model_(model),
      deviceName_(std::move(deviceName))
{
    StandIn::record(QStringLiteral("WorldClockSync.init"));
}
