#pragma once

#include "Platform/Location.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class OrgFreedesktopGeoClue2ClientInterface;

namespace Platform::linux_backend {

// The location from GeoClue2 on the system bus (D-Bus-activated): a client made with
// `GetClient`, DesktopId "tolvane", `Start`ed for one `LocationUpdated` and `Stop`ped again.
// Without GeoClue the status is restricted; until the first `Start` it is not determined; a
// `Start` GeoClue accepted makes it authorized, kept across launches in a marker file; a
// refusal (AccessDenied) makes it denied. The bus is handed in so tests run it against a fake
// GeoClue on a private bus.
class GeoClueLocation final : public Location {
    Q_OBJECT
public:
    // `grantFile`: where a granted permission is remembered.
    GeoClueLocation(QDBusConnection bus, QString grantFile);
    // The grant file's path is asked when the grant is first looked up.
    GeoClueLocation(QDBusConnection bus, std::function<QString()> grantFile);
    ~GeoClueLocation() override;

    LocationAuthorization authorizationStatus() const override;
    void requestAuthorization() override;
    // GeoClue's agent, the desktop's dialog, answers an undecided request.
    RequestShows authorizationRequestShows() const override
    {
        return authorizationStatus() == LocationAuthorization::notDetermined
                   ? RequestShows::window
                   : RequestShows::nothing;
    }
    void requestLocation(QObject* context, LocationHandler done) override;

    // What the 30 s timer does when GeoClue stays silent: every waiting request fails and the
    // client stops. Tests call it instead of waiting.
    void timedOut();

private:
    // Generated from linux/dbus/org.freedesktop.GeoClue2.xml.
    using ClientProxy = OrgFreedesktopGeoClue2ClientInterface;
    struct Waiter {
        QPointer<QObject> context;
        LocationHandler done;
    };
    bool hasService() const;
    void setStatus(LocationAuthorization status);
    // GetClient, set the desktop id, Start; `started` tells whether GeoClue accepted.
    void start(std::function<void(bool accepted, bool denied)> started);
    void stop();
    void finish(std::optional<Coordinate> location);

    QDBusConnection bus_;
    std::function<QString()> grantFile_;
    mutable std::optional<LocationAuthorization> status_;
    // The client GeoClue handed out, while one is started.
    std::unique_ptr<ClientProxy> client_;
    QList<Waiter> waiters_;
    QTimer timeout_;
    bool running_ = false;

private slots:
    void locationUpdated(const QDBusObjectPath& oldPath, const QDBusObjectPath& newPath);
};

} // namespace Platform::linux_backend
