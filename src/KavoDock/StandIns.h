#pragma once

// Stand-ins for what the launch sequence needs of this area until it is built.

#include "AppSupport/StandIn.h"

class KavoDockPanelController : public SharedController<KavoDockPanelController> {
public:
    KavoDockPanelController() : SharedController(QStringLiteral("KavoDockPanelController")) {}
};

#include <QObject>
#include <QPointer>

// The dock's item model and the shared-items model; empty until the dock is built.
class KavoDockModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

class KavoShareModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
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
