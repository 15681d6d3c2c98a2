#include "AppSupport/StandIn.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"

namespace StandIn {
void record(const QString& call)
{
    Platform::log().debug(QStringLiteral("launch"), call);
}
} // namespace StandIn

void ConfiguredController::configure(QObject* appModel)
{
    appModel_ = appModel;
    StandIn::record(name_ + QStringLiteral(".configure"));
}

QObject* ConfiguredController::requireAppModel() const
{
    if (!appModel_)
        qFatal("%s used before configure(appModel:)", qPrintable(name_));
    return appModel_.data();
}
