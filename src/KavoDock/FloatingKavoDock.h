#pragma once

#include <QObject>
#include <QPointer>

class KavoDockModel;
class KavoShareModel;

// The floating dock that pops up while the user drags.
class FloatingKavoDock : public QObject {
    Q_OBJECT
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
