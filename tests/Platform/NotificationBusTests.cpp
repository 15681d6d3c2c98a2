// Runs on a private session bus (dbus-run-session) with a recording notification server.
#include "Platform/linux/dbus/DBusNotifications.h"
#include "Support/RecordingNotificationServer.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <optional>

class NotificationBusTest : public SimPlatformTest {
protected:
    // The server on a connection of its own, so client and server talk through the bus.
    QDBusConnection serverBus()
    {
        return QDBusConnection::connectToBus(QDBusConnection::SessionBus, "server");
    }
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("server"));
        SimPlatformTest::TearDown();
    }
};

TEST_F(NotificationBusTest, WithoutAServerNothingMayBePosted)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    Platform::linux_backend::DBusNotifications notifications;
    EXPECT_FALSE(notifications.mayPost());
}

TEST_F(NotificationBusTest, EscapesTheBodyOnlyForServersThatReadMarkup)
{
    struct Case {
        const char* label;
        QStringList capabilities;
        QString expectedBody;
    };
    const QString typed = QStringLiteral("<b>Tea</b> & co");
    const Case cases[] = {
        {"markup", {"body", "body-markup"}, QStringLiteral("&lt;b&gt;Tea&lt;/b&gt; &amp; co")},
        {"plain", {"body"}, typed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingNotificationServer server(serverBus(), c.capabilities);
        ASSERT_TRUE(server.isRegistered());
        Platform::linux_backend::DBusNotifications notifications;
        ASSERT_TRUE(waitFor([&] { return notifications.mayPost(); }));
        notifications.post({QStringLiteral("id"), QStringLiteral("Timer Finished"), typed, false});
        notifications.post({QStringLiteral("id2"), QStringLiteral("Loud"), typed, true});
        ASSERT_TRUE(waitFor([&] { return server.notices.size() == 2; }));
        EXPECT_EQ(server.notices[0].summary, QStringLiteral("Timer Finished"));
        EXPECT_EQ(server.notices[0].body, c.expectedBody);
        EXPECT_EQ(server.notices[0].replacesId, 0u);
        // The icon it names is one the package puts in the icon theme.
        const QString icon = server.notices[0].appIcon;
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(TOLVANE_ICON_THEME "/scalable/apps/") + icon +
                                      QStringLiteral(".svg")))
            << qPrintable(icon);
        EXPECT_EQ(server.notices[0].hints.value(QStringLiteral("desktop-entry")).toString(), icon);
        EXPECT_TRUE(server.notices[0].hints.value(QStringLiteral("suppress-sound")).toBool());
        EXPECT_FALSE(server.notices[1].hints.contains(QStringLiteral("suppress-sound")));
    }
}

TEST_F(NotificationBusTest, AQueryIsAuthorizedExactlyWhenAServerAnswersLater)
{
    for (const bool serverRuns : {false, true}) {
        SCOPED_TRACE(serverRuns ? "server" : "no server");
        std::optional<RecordingNotificationServer> server;
        if (serverRuns) {
            server.emplace(serverBus(), QStringList{QStringLiteral("body")});
            ASSERT_TRUE(server->isRegistered());
        }
        Platform::linux_backend::DBusNotifications notifications;
        std::optional<bool> answer;
        notifications.queryAuthorization([&](bool authorized) { answer = authorized; });
        EXPECT_FALSE(answer.has_value()) << "the answer never comes before the call returns";
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, serverRuns);
    }
}
