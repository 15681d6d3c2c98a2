#pragma once

#include "Platform/Notifications.h"

#include <QDBusConnection>

#include <functional>

namespace Platform::linux_backend {

// Freedesktop notifications over the session bus. Posting is "authorized" while a
// notification server owns its bus name; without one the request is dropped and logged.
// Each post first asks the server for its capabilities: a server that reads markup in the body
// ("body-markup") gets the body escaped, so a name like "<b>Tea</b> & co" shows as typed. A
// request without sound carries the "suppress-sound" hint, so the server plays nothing of its
// own.
class DBusNotifications final : public Notifications {
public:
    // The icon every notice names: the one the package puts in the icon theme, under the
    // name of its desktop entry (whichever identity runs, the theme holds only this one).
    static inline const QString appIconName = QStringLiteral("com.varnoli.tolvane");

    using Bus = std::function<QDBusConnection()>;
    // The session bus unless another connection is given (tests use a private bus).
    explicit DBusNotifications(Bus bus = nullptr);

    Authorization authorization() const override;
    void requestAuthorization(std::function<void(bool granted)> done) override;
    // Whether a server runs is the whole answer: nothing to ask.
    RequestShows authorizationRequestShows() const override { return RequestShows::nothing; }
    void post(const Request& request) override;
    // Authorized when a server answers "GetServerInformation" within 2 s.
    void queryAuthorization(std::function<void(bool authorized)> done) override;
    static constexpr int queryTimeoutMilliseconds = 2000;

    // The body as sent to a server with or without "body-markup".
    static QString bodyFor(const QString& body, bool serverReadsMarkup);

private:
    Bus bus_;
};

} // namespace Platform::linux_backend
