#include "Clipboard/StandIns.h"

namespace ClipboardPaster {
void startTrackingOtherApps()
{
    StandIn::record(QStringLiteral("ClipboardPaster.startTrackingOtherApps"));
}
} // namespace ClipboardPaster

ClipboardSync::ClipboardSync(ClipboardModel* model, QString deviceName)
    : PollingSync(QStringLiteral("ClipboardSync")), model_(model),
      deviceName_(std::move(deviceName))
{
    StandIn::record(QStringLiteral("ClipboardSync.init"));
}
