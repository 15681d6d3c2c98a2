#pragma once

#include "Platform/RequestShows.h"

#include <QString>

#include <functional>

namespace Platform {

// Local notifications (timer alerts, the iCloud-full notice), shown while the app is active.
class Notifications {
public:
    enum class Authorization { notDetermined, denied, authorized, provisional };
    struct Request {
        QString identifier;
        QString title;
        QString body;
        bool sound = true;
    };

    virtual ~Notifications() = default;
    virtual Authorization authorization() const = 0;
    // Asks for permission to post; `done` runs on the main thread with the outcome.
    virtual void requestAuthorization(std::function<void(bool granted)> done) = 0;
    // What that request puts on screen.
    virtual RequestShows authorizationRequestShows() const = 0;
    virtual void post(const Request& request) = 0;
    // Asks, without blocking, whether a notification server would show a notification;
    // `done` runs later on the main thread (never before this returns).
    virtual void queryAuthorization(std::function<void(bool authorized)> done) = 0;

    bool mayPost() const
    {
        const auto a = authorization();
        return a == Authorization::authorized || a == Authorization::provisional;
    }
};

} // namespace Platform
