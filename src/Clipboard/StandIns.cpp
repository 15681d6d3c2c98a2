#include "Clipboard/StandIns.h"

namespace ClipboardPaster {
void startTrackingOtherApps()
{
    StandIn::record(QStringLiteral("ClipboardPaster.startTrackingOtherApps"));
}
} // namespace ClipboardPaster
