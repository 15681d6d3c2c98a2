#pragma once

#include "Platform/Notifications.h"

namespace Platform::linux_backend {

// Freedesktop notifications over the session bus. Posting is "authorized" while a
// notification server owns its bus name; without one the request is dropped and logged.
class DBusNotifications final : public Notifications {
public:
    Authorization authorization() const override;
    void requestAuthorization(std::function<void(bool granted)> done) override;
    void post(const Request& request) override;
};

} // namespace Platform::linux_backend
