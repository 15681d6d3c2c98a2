#include "Platform/linux/dbus/GeoClueLocation.h"

#include "GeoClue2Proxies.h"

#include <QDBusConnectionInterface>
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
using ManagerProxy = OrgFreedesktopGeoClue2ManagerInterface;
using LocationProxy = OrgFreedesktopGeoClue2LocationInterface;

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

GeoClueLocation::~GeoClueLocation() = default;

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
    ManagerProxy manager(service, managerPath, bus_);
    auto* watcher = new QDBusPendingCallWatcher(manager.GetClient(), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, started](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *w;
                if (reply.isError()) {
                    started(false, reply.error().type() == QDBusError::AccessDenied);
                    return;
                }
                client_ = std::make_unique<ClientProxy>(service, reply.value().path(), bus_);
                client_->setDesktopId(QStringLiteral("tolvane"));
                client_->setRequestedAccuracyLevel(cityAccuracy);
                connect(client_.get(), &ClientProxy::LocationUpdated, this,
                        &GeoClueLocation::locationUpdated);
                auto* startWatcher = new QDBusPendingCallWatcher(client_->Start(), this);
                connect(startWatcher, &QDBusPendingCallWatcher::finished, this,
                        [started](QDBusPendingCallWatcher* sw) {
                            sw->deleteLater();
                            const QDBusPendingReply<> startReply = *sw;
                            if (startReply.isError())
                                started(false,
                                        startReply.error().type() == QDBusError::AccessDenied);
                            else
                                started(true, false);
                        });
            });
}

void GeoClueLocation::stop()
{
    if (!client_)
        return;
    disconnect(client_.get(), &ClientProxy::LocationUpdated, this,
               &GeoClueLocation::locationUpdated);
    client_->Stop();
    client_.reset();
}

void GeoClueLocation::locationUpdated(const QDBusObjectPath&, const QDBusObjectPath& newPath)
{
    if (!running_)
        return;
    // Read one by one, each from a proxy of its own, so an error is that property's alone.
    const auto read = [this, &newPath](double (LocationProxy::*property)()
                                           const) -> std::optional<double> {
        const LocationProxy location(service, newPath.path(), bus_);
        const double value = (location.*property)();
        if (location.lastError().isValid())
            return std::nullopt;
        return value;
    };
    const auto latitude = read(&LocationProxy::latitude);
    const auto longitude = read(&LocationProxy::longitude);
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
