#include "KavoList/StandIns.h"

KavoListModel::KavoListModel(ClipboardModel* clipboard)
    : ToolSwitch(QStringLiteral("kavoList.enabled")), clipboard_(clipboard)
{
    StandIn::record(QStringLiteral("KavoListModel.init"));
}

KavoListSync::KavoListSync(QString tombstoneDirectory, QString deviceName)
    : PollingSync(QStringLiteral("KavoListSync")),
      tombstoneDirectory_(std::move(tombstoneDirectory)), deviceName_(std::move(deviceName))
{
    StandIn::record(QStringLiteral("KavoListSync.init"));
}
