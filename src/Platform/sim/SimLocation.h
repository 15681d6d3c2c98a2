#pragma once

#include "Platform/Location.h"

#include <QPointer>
#include <QTimer>

namespace Platform::sim {

// A scripted location service: the status a test sets, the answer `grantOnRequest` chooses
// when asked for permission, and a fixed location (none by default). Locations come one
// event-loop turn later, or, while `holdLocations` is set, only when the test calls
// `deliverLocations()`. Counts the requests.
class SimLocation final : public Location {
public:
    LocationAuthorization status = LocationAuthorization::notDetermined;
    // The status a permission request ends in; none leaves the request unanswered.
    std::optional<LocationAuthorization> answerToRequest = LocationAuthorization::authorized;
    std::optional<Coordinate> location;
    bool holdLocations = false;
    int authorizationRequests = 0;
    int locationRequests = 0;

    LocationAuthorization authorizationStatus() const override { return status; }
    RequestShows authorizationRequestShows() const override
    {
        return status == LocationAuthorization::notDetermined ? RequestShows::window
                                                              : RequestShows::nothing;
    }
    void requestAuthorization() override
    {
        ++authorizationRequests;
        if (status != LocationAuthorization::notDetermined || !answerToRequest)
            return;
        QTimer::singleShot(0, this, [this] { setStatus(*answerToRequest); });
    }
    void requestLocation(QObject* context, LocationHandler done) override
    {
        ++locationRequests;
        pending_.append({QPointer<QObject>(context), std::move(done)});
        if (!holdLocations)
            QTimer::singleShot(0, this, [this] { deliverLocations(); });
    }
    void setStatus(LocationAuthorization next)
    {
        if (status == next)
            return;
        status = next;
        emit authorizationChanged(next);
    }
    qsizetype pendingCount() const { return pending_.size(); }
    void deliverLocations()
    {
        const auto pending = std::exchange(pending_, {});
        for (const auto& [context, done] : pending)
            if (context)
                done(status == LocationAuthorization::authorized ? location : std::nullopt);
    }

private:
    QList<std::pair<QPointer<QObject>, LocationHandler>> pending_;
};

} // namespace Platform::sim
