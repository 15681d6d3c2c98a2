#include "KavoDock/FloatingKavoDock.h"

#include "AppSupport/RunKinds.h"
#include "AppSupport/StandIn.h"
#include "KavoDock/KavoDockModel.h"
#include "KavoDock/StandIns.h"

FloatingKavoDock& FloatingKavoDock::shared()
{
    static FloatingKavoDock dock;
    return dock;
}

void FloatingKavoDock::start(KavoDockModel* model, KavoShareModel* share)
{
    StandIn::record(QStringLiteral("FloatingKavoDock.start"));
    if (started_ || !(RunKinds::isShippingApp() || RunKinds::isPrototypeLaunch()))
        return;
    started_ = true;
    model_ = model;
    share_ = share;
}
