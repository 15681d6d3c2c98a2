#include "AppSupport/ConfiguredController.h"

#include "AppSupport/LaunchLog.h"

void ConfiguredController::configure(QObject* appModel)
{
    appModel_ = appModel;
    LaunchLog::record(name_ + QStringLiteral(".configure"));
}

QObject* ConfiguredController::requireAppModel() const
{
    if (!appModel_)
        qFatal("%s used before configure(appModel:)", qPrintable(name_));
    return appModel_.data();
}
