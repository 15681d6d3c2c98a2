#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"
#include "Clipboard/ClipboardPanelController.h"

#include <QString>

class ClipboardModel;

// Remembers the last other app that was active, the target of a paste.
namespace ClipboardPaster {
void startTrackingOtherApps();
} // namespace ClipboardPaster

class ClipboardSync : public PollingSync {
public:
    ClipboardSync(ClipboardModel* model, QString deviceName);
    const QString& deviceName() const { return deviceName_; }

private:
    ClipboardModel* model_;
    QString deviceName_;
};
