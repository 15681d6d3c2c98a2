#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"
#include "KavoDock/FloatingKavoDock.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/KavoDockPanel.h"
#include "KavoDockKit/KavoDockItem.h"
#include "KavoDockKit/KavoShareRecord.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUuid>

#include <optional>

// Shared items exchanged through the sync container. Until sharing is built the records are an
// in-memory list that tests fill; adding copies nothing anywhere.
class KavoShareModel : public QObject {
    Q_OBJECT
public:
    explicit KavoShareModel(QString deviceName);
    const QString& deviceName() const { return deviceName_; }
    void start();
    void stop();
    bool isActive() const { return active_; }
    // Content files of this device's shares not yet uploaded; callable off the main thread.
    QStringList pendingUploadFiles(const QString& origin) const;

    // Newest first.
    const QList<KavoShareRecord>& items() const { return items_; }
    const QStringList& sharing() const { return sharing_; }
    const std::optional<QString>& message() const { return message_; }
    bool waitingForSpace() const { return waitingForSpace_; }

    void add(const QList<KavoDockItem>& items);
    void remove(const QList<QUuid>& ids);
    // A text record's text; nothing for files until their content can be fetched.
    std::optional<DockPasteboardWriter> pasteboardWriter(const KavoShareRecord& record) const;
    void dragEnded(const QList<KavoShareRecord>& records, bool removeOnDrop);

    void setItems(QList<KavoShareRecord> items);
    void setSharing(QStringList names);
    void setMessage(std::optional<QString> message);
    void setWaitingForSpace(bool waiting);

signals:
    void changed();

private:
    QString deviceName_;
    bool active_ = false;
    QList<KavoShareRecord> items_;
    QStringList sharing_;
    std::optional<QString> message_;
    bool waitingForSpace_ = false;
};
