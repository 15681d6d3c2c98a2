#include "App/SettingsBridge.h"

#include "AppSupport/StandIn.h"

QPointer<QObject>& SettingsBridge::model()
{
    static QPointer<QObject> instance;
    return instance;
}

void SettingsBridge::configure(QObject* appModel)
{
    model() = appModel;
    StandIn::record(QStringLiteral("SettingsBridge.configure"));
}

QObject* SettingsBridge::appModel()
{
    return model().data();
}
