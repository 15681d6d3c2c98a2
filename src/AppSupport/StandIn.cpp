#include "AppSupport/StandIn.h"

#include "Platform/Log.h"
#include "Platform/Platform.h"
#include "Platform/UserDefaults.h"

#include <QTimer>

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

ToolSwitch::ToolSwitch(const QString& key)
    : enabled_(Platform::userDefaults().optionalBool(key).value_or(true)), key_(key)
{}

void ToolSwitch::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    Platform::userDefaults().setBool(key_, enabled);
    const auto observers = observers_;
    for (const auto& observer : observers)
        observer();
}

PollingSync::~PollingSync()
{
    stopSync();
}

void PollingSync::startSync()
{
    stopSync();
    auto* timer = new QTimer;
    timer->setInterval(5000);
    QObject::connect(timer, &QTimer::timeout, [this] { pollOnce(); });
    timer->start();
    timer_ = timer;
    ++timersStarted_;
    StandIn::record(name_ + QStringLiteral(".startSync"));
}

void PollingSync::stopSync()
{
    delete timer_;
    timer_ = nullptr;
}
