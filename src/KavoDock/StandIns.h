#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class KavoDockPanelController : public SharedController<KavoDockPanelController> {
public:
    KavoDockPanelController() : SharedController(QStringLiteral("KavoDockPanelController")) {}
};

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

// The dock's item model and the shared-items model; empty until the dock is built.
class KavoDockModel : public QObject {
    Q_OBJECT
public:
    KavoDockModel();
    // Deletes the files of the retired synced dock store from `folder`, or from the default
    // data directory when none; errors are ignored.
    static void removeRetiredSyncStore(const std::optional<QString>& folder);
};

// Shared items exchanged through the sync container; no items until the dock is built.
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

private:
    QString deviceName_;
    bool active_ = false;
};

// The floating dock that pops up while the user drags.
class FloatingKavoDock {
public:
    static FloatingKavoDock& shared();
    // Only in the shipping app or a prototype launch, and only once.
    void start(KavoDockModel* model, KavoShareModel* share);
    bool isStarted() const { return started_; }

private:
    bool started_ = false;
    QPointer<KavoDockModel> model_;
    QPointer<KavoShareModel> share_;
};
