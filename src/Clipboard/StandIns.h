#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class ClipboardPanelController : public SharedController<ClipboardPanelController> {
public:
    ClipboardPanelController() : SharedController(QStringLiteral("ClipboardPanelController")) {}
};

// Remembers the last other app that was active, the target of a paste.
namespace ClipboardPaster {
void startTrackingOtherApps();
} // namespace ClipboardPaster

#include <QString>

// The clipboard history, reduced to its switch and the pasteboard it watches.
class ClipboardModel : public ToolSwitch {
public:
    explicit ClipboardModel(QString pasteboard);
    const QString& pasteboard() const { return pasteboard_; }

private:
    QString pasteboard_;
};

class ClipboardSync : public PollingSync {
public:
    ClipboardSync(ClipboardModel* model, QString deviceName);
    const QString& deviceName() const { return deviceName_; }

private:
    ClipboardModel* model_;
    QString deviceName_;
};
