#include "Platform/linux/GeoClueLocation.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Platform::linux_backend {
namespace {

const QString service = QStringLiteral("org.freedesktop.GeoClue2");
const QString managerPath = QStringLiteral("/org/freedesktop/GeoClue2/Manager");
const QString managerInterface = QStringLiteral("org.freedesktop.GeoClue2.Manager");
const QString clientInterface = QStringLiteral("org.freedesktop.GeoClue2.Client");
const QString locationInterface = QStringLiteral("org.freedesktop.GeoClue2.Location");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// GeoClue's accuracy level "city": enough for a forecast, and less than the user's street.
constexpr uint cityAccuracy = 4;

} // namespace

GeoClueLocation::GeoClueLocation(QDBusConnection bus, QString grantFile)
    : GeoClueLocation(std::move(bus), [grantFile = std::move(grantFile)] { return grantFile; })
{}

GeoClueLocation::GeoClueLocation(QDBusConnection bus, std::function<QString()> grantFile)
    : bus_(std::move(bus)), grantFile_(std::move(grantFile))
{
    // The grant is looked up at first use: an isolated run has moved into its scratch home by
    // then and never looks at the home it started in.
    if (!hasService())
        status_ = LocationAuthorization::restricted;
    timeout_.setSingleShot(true);
    timeout_.setInterval(timeoutMilliseconds);
    connect(&timeout_, &QTimer::timeout, this, &GeoClueLocation::timedOut);
}

bool GeoClueLocation::hasService() const
{
    if (!bus_.isConnected() || !bus_.interface())
        return false;
    const auto registered = bus_.interface()->isServiceRegistered(service);
    if (registered.isValid() && registered.value())
        return true;
    const QDBusReply<QStringList> activatable =
        bus_.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

LocationAuthorization GeoClueLocation::authorizationStatus() const
{
    if (!status_)
        status_ = QFileInfo::exists(grantFile_()) ? LocationAuthorization::authorized
                                                  : LocationAuthorization::notDetermined;
    return *status_;
}

void GeoClueLocation::setStatus(LocationAuthorization status)
{
    if (status == authorizationStatus())
        return;
    status_ = status;
    if (status == LocationAuthorization::authorized) {
        const QString grantFile = grantFile_();
        QDir().mkpath(QFileInfo(grantFile).absolutePath());
        QFile marker(grantFile);
        if (marker.open(QIODevice::WriteOnly))
            marker.write("granted\n");
    }
    emit authorizationChanged(status);
}

void GeoClueLocation::requestAuthorization()
{
    if (authorizationStatus() != LocationAuthorization::notDetermined)
        return;
    // GeoClue asks its agent (the desktop's dialog) when a client starts; the start is the
    // question, so the client is stopped again once answered.
    start([this](bool accepted, bool denied) {
        if (!running_)
            stop();
        if (accepted)
            setStatus(LocationAuthorization::authorized);
        else if (denied)
            setStatus(LocationAuthorization::denied);
        else
            setStatus(LocationAuthorization::restricted);
    });
}

void GeoClueLocation::requestLocation(QObject* context, LocationHandler done)
{
    if (authorizationStatus() != LocationAuthorization::authorized) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(std::nullopt); });
        return;
    }
    waiters_.append({QPointer<QObject>(context), std::move(done)});
    if (running_)
        return;
    running_ = true;
    timeout_.start();
    start([this](bool accepted, bool denied) {
        if (!accepted) {
            if (denied)
                setStatus(LocationAuthorization::denied);
            finish(std::nullopt);
        }
    });
}

void GeoClueLocation::start(std::function<void(bool, bool)> started)
{
    QDBusMessage getClient = QDBusMessage::createMethodCall(service, managerPath, managerInterface,
                                                            QStringLiteral("GetClient"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(getClient), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, started](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QDBusObjectPath> reply = *w;
            if (reply.isError()) {
                started(false, reply.error().type() == QDBusError::AccessDenied);
                return;
            }
            clientPath_ = reply.value().path();
            const auto set = [this](const QString& name, const QVariant& value) {
                QDBusMessage m = QDBusMessage::createMethodCall(
                    service, clientPath_, propertiesInterface, QStringLiteral("Set"));
                m << clientInterface << name << QVariant::fromValue(QDBusVariant(value));
                bus_.call(m);
            };
            set(QStringLiteral("DesktopId"), QStringLiteral("tolvane"));
            set(QStringLiteral("RequestedAccuracyLevel"), cityAccuracy);
            bus_.connect(service, clientPath_, clientInterface, QStringLiteral("LocationUpdated"),
                         this, SLOT(locationUpdated(QDBusObjectPath, QDBusObjectPath)));
            QDBusMessage startCall = QDBusMessage::createMethodCall(
                service, clientPath_, clientInterface, QStringLiteral("Start"));
            auto* startWatcher = new QDBusPendingCallWatcher(bus_.asyncCall(startCall), this);
            connect(startWatcher, &QDBusPendingCallWatcher::finished, this,
                    [started](QDBusPendingCallWatcher* sw) {
                        sw->deleteLater();
                        const QDBusPendingReply<> startReply = *sw;
                        if (startReply.isError())
                            started(false, startReply.error().type() == QDBusError::AccessDenied);
                        else
                            started(true, false);
                    });
        });
}

void GeoClueLocation::stop()
{
    if (clientPath_.isEmpty())
        return;
    bus_.disconnect(service, clientPath_, clientInterface, QStringLiteral("LocationUpdated"), this,
                    SLOT(locationUpdated(QDBusObjectPath, QDBusObjectPath)));
    bus_.asyncCall(QDBusMessage::createMethodCall(service, clientPath_, clientInterface,
                                                  QStringLiteral("Stop")));
    clientPath_.clear();
}

void GeoClueLocation::locationUpdated(const QDBusObjectPath&, const QDBusObjectPath& newPath)
{
    if (!running_)
        return;
    const auto read = [this, &newPath](const QString& name) -> std::optional<double> {
        QDBusMessage m = QDBusMessage::createMethodCall(service, newPath.path(),
                                                        propertiesInterface, QStringLiteral("Get"));
        m << locationInterface << name;
        const QDBusReply<QDBusVariant> reply = bus_.call(m);
        if (!reply.isValid())
            return std::nullopt;
        bool ok = false;
        const double value = reply.value().variant().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return value;
    };
    const auto latitude = read(QStringLiteral("Latitude"));
    const auto longitude = read(QStringLiteral("Longitude"));
    if (latitude && longitude)
        finish(Coordinate{*latitude, *longitude});
    else
        finish(std::nullopt);
}

void GeoClueLocation::timedOut()
{
    if (running_)
        finish(std::nullopt);
}

void GeoClueLocation::finish(std::optional<Coordinate> location)
{
    timeout_.stop();
    running_ = false;
    stop();
    const auto waiters = std::exchange(waiters_, {});
    for (const auto& waiter : waiters)
        if (waiter.context)
            waiter.done(location);
}

} // namespace Platform::linux_backend
