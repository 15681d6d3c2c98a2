#pragma once

// Where this computer is, for the weather of "My Location": the desktop's permission to tell,
// and one location per request. On Linux the answer comes from GeoClue2 on the system bus;
// without GeoClue the permission reads restricted. The statuses keep the values the weather
// code was written with (authorized is 3). Every location comes within 30 s or the request
// fails. No coordinate is ever logged. Owned by the Platform registry; main thread only.

#include "Platform/RequestShows.h"

#include <QObject>

#include <functional>
#include <optional>

namespace Platform {

enum class LocationAuthorization {
    notDetermined = 0,
    restricted = 1, // no location service on this computer
    denied = 2,
    authorized = 3,
};

struct Coordinate {
    double latitude = 0;  // degrees
    double longitude = 0; // degrees
    friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

class Location : public QObject {
    Q_OBJECT
public:
    using LocationHandler = std::function<void(std::optional<Coordinate>)>;
    static constexpr int timeoutMilliseconds = 30'000;

    virtual LocationAuthorization authorizationStatus() const = 0;
    // Asks the desktop when the status is not determined; the answer arrives as
    // `authorizationChanged`. Nothing happens for a decided status.
    virtual void requestAuthorization() = 0;
    // What that request puts on screen.
    virtual RequestShows authorizationRequestShows() const = 0;
    // One location, or none (not authorized, a failure, no answer within the time-out); `done`
    // runs once, on the main thread, unless `context` is gone.
    virtual void requestLocation(QObject* context, LocationHandler done) = 0;

signals:
    void authorizationChanged(Platform::LocationAuthorization status);
};

} // namespace Platform
