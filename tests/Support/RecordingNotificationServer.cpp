#include "Support/RecordingNotificationServer.h"

#include <QFile>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

RecordingNotificationServer::RecordingNotificationServer(QDBusConnection bus,
                                                         QStringList capabilities,
                                                         QString recordFile)
    : bus_(std::move(bus)), capabilities_(std::move(capabilities)),
      recordFile_(std::move(recordFile))
{
    registered_ = bus_.registerObject(path, this, QDBusConnection::ExportAllSlots) &&
                  bus_.registerService(service);
}

RecordingNotificationServer::~RecordingNotificationServer()
{
    if (registered_) {
        bus_.unregisterService(service);
        bus_.unregisterObject(path);
    }
}

QStringList RecordingNotificationServer::GetCapabilities()
{
    return capabilities_;
}

uint RecordingNotificationServer::Notify(const QString& appName, uint replacesId,
                                         const QString& appIcon, const QString& summary,
                                         const QString& body, const QStringList&,
                                         const QVariantMap& hints, int)
{
    notices.append({appName, replacesId, appIcon, summary, body, hints});
    if (!recordFile_.isEmpty()) {
        QFile file(recordFile_);
        if (file.open(QIODevice::Append)) {
            const QString line = summary + u'\t' + body + u'\t' + hints.keys().join(u',') + u'\n';
            file.write(line.toUtf8());
        }
    }
    return nextId_++;
}

void RecordingNotificationServer::CloseNotification(uint) {}

QString RecordingNotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                          QString& specVersion)
{
    vendor = QStringLiteral("Tolvane tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("recording-server");
}
