#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class KavoListPanelController : public SharedController<KavoListPanelController> {
public:
    KavoListPanelController() : SharedController(QStringLiteral("KavoListPanelController")) {}
};

#include <QString>

class ClipboardModel;

class KavoListModel : public ToolSwitch {
public:
    explicit KavoListModel(ClipboardModel* clipboard);

private:
    ClipboardModel* clipboard_;
};

// Starts whatever the KavoList switch says; its deletion records live in `tombstoneDirectory`.
class KavoListSync : public PollingSync {
public:
    KavoListSync(QString tombstoneDirectory, QString deviceName);
    const QString& tombstoneDirectory() const { return tombstoneDirectory_; }

private:
    QString tombstoneDirectory_;
    QString deviceName_;
};
