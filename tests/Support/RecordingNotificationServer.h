#pragma once

// A freedesktop notification server for tests: it owns "org.freedesktop.Notifications" on the
// given bus, answers the capabilities it was made with, and records every notice (and, when
// given a file, appends one line per notice to it: "summary<TAB>body<TAB>hint,hint…").

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

class RecordingNotificationServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QVariantMap hints;
    };

    RecordingNotificationServer(QDBusConnection bus, QStringList capabilities,
                                QString recordFile = {});
    ~RecordingNotificationServer() override;
    // Whether the bus name was taken.
    bool isRegistered() const { return registered_; }

    QList<Notice> notices;

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout);
    void CloseNotification(uint id);
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

private:
    QDBusConnection bus_;
    QStringList capabilities_;
    QString recordFile_;
    bool registered_ = false;
    uint nextId_ = 1;
};
