#include "Floating/Panels/SystemPrompt.h"
#include "Floating/StatusItems/Updates.h"
#include "Support/LoopbackServer.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QString shipping = QStringLiteral("com.varnoli.tolvane");

} // namespace

class UpdatesTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        LoopbackServer::useRealHttp();
        Updates::resetSharedForTesting();
        SystemPrompt::resetForTesting();
    }
    void TearDown() override
    {
        Updates::resetSharedForTesting();
        SystemPrompt::resetForTesting();
        SimPlatformTest::TearDown();
    }
    void setFeed(const QJsonValue& value) { sim.bundle->infoValue.insert(Updates::feedKey, value); }
    UpdateCheckResult runCheck(bool userInitiated)
    {
        auto* controller = Updates::shared().controller();
        const int before = controller->requestsMade();
        std::optional<UpdateCheckResult> result;
        auto connection = QObject::connect(controller, &UpdateController::checkFinished,
                                           [&result](const UpdateCheckResult& r) { result = r; });
        if (userInitiated)
            Updates::shared().checkForUpdates();
        else
            controller->check(false);
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }, 10000));
        QObject::disconnect(connection);
        EXPECT_EQ(controller->requestsMade(), before + 1);
        return result.value_or(UpdateCheckResult{});
    }
};

TEST_F(UpdatesTest, TheChecksStartOnlyWithAFeedInARealRunOfARealBuild)
{
    struct Case {
        const char* name;
        std::optional<QJsonValue> feed;
        std::optional<QString> identity;
        std::optional<QString> store;
        QStringList arguments;
        bool starts;
    };
    const QJsonValue feed(QStringLiteral("https://updates.tolvane.example/feed.json"));
    const Case cases[] = {
        {"no feed", std::nullopt, shipping, std::nullopt, {}, false},
        {"an empty feed", QJsonValue(QString()), shipping, std::nullopt, {}, false},
        {"a number as feed", QJsonValue(3), shipping, std::nullopt, {}, false},
        {"the shipping app", feed, shipping, std::nullopt, {}, true},
        {"another identity", feed, QStringLiteral("com.varnoli.check"), std::nullopt, {}, true},
        {"no identity", feed, std::nullopt, std::nullopt, {}, true},
        {"APP_STORE", feed, shipping, QStringLiteral("/tmp/store"), {}, false},
        {"APP_STORE, another identity",
         feed,
         QStringLiteral("com.varnoli.check"),
         QStringLiteral("/tmp/store"),
         {},
         false},
        {"a development build",
         feed,
         QStringLiteral("com.varnoli.tolvane.dev"),
         std::nullopt,
         {},
         false},
        {"a development build in other letter case",
         feed,
         QStringLiteral("COM.Varnoli.Tolvane.Beta"),
         std::nullopt,
         {},
         false},
        {"a prototype launch",
         feed,
         shipping,
         std::nullopt,
         {QStringLiteral("--floating-tools")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim = Platform::sim::installSimulations();
        LoopbackServer::useRealHttp();
        Updates::resetSharedForTesting();
        if (c.feed)
            setFeed(*c.feed);
        setIdentity(c.identity);
        setArguments(c.arguments);
        if (c.store)
            setEnv(QStringLiteral("APP_STORE"), *c.store);

        EXPECT_EQ(Updates::mayRun(), c.starts);
        Updates::shared().start();
        EXPECT_EQ(Updates::shared().isStarted(), c.starts);
        const auto* first = Updates::shared().controller();
        Updates::shared().start();
        EXPECT_EQ(Updates::shared().controller(), first);

        if (!c.starts) {
            // Not started: a user check does nothing at all.
            const int steps = SystemPrompt::stepAsideCount();
            Updates::shared().checkForUpdates();
            EXPECT_EQ(SystemPrompt::stepAsideCount(), steps);
            EXPECT_EQ(sim.application->activations, 0);
        }
    }
}

TEST_F(UpdatesTest, OnlyAnHttpsFeedIsFetchedExceptFromThisMachine)
{
    struct Case {
        const char* feed;
        bool fetched;
    };
    const Case cases[] = {
        {"https://updates.tolvane.example/feed.json", true},
        {"http://127.0.0.1:8080/feed.json", true},
        {"http://localhost/feed.json", true},
        {"http://[::1]:9/feed.json", true},
        {"http://updates.tolvane.example/feed.json", false},
        {"ftp://updates.tolvane.example/feed.json", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feed);
        setFeed(QString::fromLatin1(c.feed));
        EXPECT_EQ(Updates::feedURL().has_value(), c.fetched);
    }
}

TEST_F(UpdatesTest, AFeedNamesADottedVersionAndAnHttpsPage)
{
    struct Case {
        const char* document;
        bool valid;
    };
    const Case cases[] = {
        {R"({"version": "1.4.2", "link": "https://tolvane.example/1.4.2"})", true},
        {R"({"version": "2", "link": "https://tolvane.example/", "notes": "x"})", true},
        {R"({"version": "1.4.2"})", false},
        {R"({"version": "1.4.2", "link": "http://tolvane.example/1.4.2"})", false},
        {R"j({"version": "1.4.2", "link": "javascript:alert(1)"})j", false},
        {R"({"version": "1.4.2", "link": "file:///tmp/installer"})", false},
        {R"({"version": "1.4.x", "link": "https://tolvane.example/"})", false},
        {R"({"version": 14, "link": "https://tolvane.example/"})", false},
        {R"(["1.4.2"])", false},
        {"<rss/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(Updates::parseFeed(QByteArray(c.document)).has_value(), c.valid);
    }
    EXPECT_EQ(Updates::parseFeed(R"({"version": "1.4.2", "link": "https://tolvane.example/a"})"),
              (UpdateRelease{QStringLiteral("1.4.2"),
                             QUrl(QStringLiteral("https://tolvane.example/a"))}));
}

TEST_F(UpdatesTest, VersionsCompareNumberByNumber)
{
    struct Case {
        const char* a;
        const char* b;
        std::optional<int> order;
    };
    const Case cases[] = {
        {"1.10", "1.9", 1}, {"1.2", "1.2.0", 0},           {"0.1.0", "0.2", -1},
        {"2", "10", -1},    {"1.2", "1.2b", std::nullopt}, {"", "1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(Updates::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)),
                  c.order);
    }
}

TEST_F(UpdatesTest, ANewerVersionOnTheFeedIsReportedAndNothingIsDownloaded)
{
    LoopbackServer server(
        R"({"version": "99.0", "link": "https://tolvane.example/releases/99.0"})");
    setFeed(server.url(QStringLiteral("/feed.json")));
    setIdentity(shipping);
    Updates::shared().start();
    ASSERT_TRUE(Updates::shared().isStarted());

    const int steps = SystemPrompt::stepAsideCount();
    const auto result = runCheck(true);
    EXPECT_EQ(result.outcome, UpdateCheckResult::Outcome::newerVersion);
    ASSERT_TRUE(result.release.has_value());
    EXPECT_EQ(result.release->version, "99.0");
    EXPECT_EQ(result.release->link, QUrl(QStringLiteral("https://tolvane.example/releases/99.0")));
    EXPECT_TRUE(result.userInitiated);
    // The feed was read, once, and nothing else was fetched.
    EXPECT_EQ(server.requests, QStringList{"GET /feed.json HTTP/1.1"});
    // Stepped aside before the check and before its window; the app came forward.
    EXPECT_EQ(SystemPrompt::stepAsideCount(), steps + 2);
    EXPECT_GE(sim.application->activations, 1);
    ASSERT_NE(Updates::shared().controller()->alertWindow(), nullptr);
    EXPECT_TRUE(sim.workspace->opened.isEmpty()); // the page opens only when the user asks
    Updates::shared().controller()->alertWindow()->close();

    // A background check tells the user gently, with the link.
    const auto background = runCheck(false);
    EXPECT_EQ(background.outcome, UpdateCheckResult::Outcome::newerVersion);
    ASSERT_EQ(sim.notifications->posted.size(), 1);
    EXPECT_EQ(sim.notifications->posted.first().title, "Tolvane 99.0 is available");
    EXPECT_TRUE(
        sim.notifications->posted.first().body.contains("https://tolvane.example/releases/99.0"));
    EXPECT_EQ(server.requests.size(), 2);
}

TEST_F(UpdatesTest, AFeedThatIsNotNewerOrNotAFeedAnnouncesNothingInTheBackground)
{
    struct Case {
        const char* name;
        QByteArray body;
        int status;
        UpdateCheckResult::Outcome outcome;
    };
    const Case cases[] = {
        {"the same version",
         R"({"version": ")" + Updates::currentVersion().toUtf8() +
             R"(", "link": "https://tolvane.example/"})",
         200, UpdateCheckResult::Outcome::upToDate},
        {"the same version written longer",
         R"({"version": ")" + Updates::currentVersion().toUtf8() +
             R"(.0", "link": "https://tolvane.example/"})",
         200, UpdateCheckResult::Outcome::upToDate},
        {"not found", "{}", 404, UpdateCheckResult::Outcome::failed},
        {"not a feed", "<html></html>", 200, UpdateCheckResult::Outcome::failed},
        {"far too big", QByteArray(UpdateController::maxFeedBytes + 10, ' '), 200,
         UpdateCheckResult::Outcome::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim = Platform::sim::installSimulations();
        LoopbackServer::useRealHttp();
        Updates::resetSharedForTesting();
        LoopbackServer server(c.body, c.status);
        setFeed(server.url(QStringLiteral("/feed.json")));
        setIdentity(shipping);
        Updates::shared().start();
        const auto result = runCheck(false);
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == UpdateCheckResult::Outcome::upToDate) {
            ASSERT_TRUE(result.release.has_value());
            EXPECT_EQ(Updates::compareVersions(result.release->version, Updates::currentVersion()),
                      0);
        }
        EXPECT_TRUE(sim.notifications->posted.isEmpty());
        EXPECT_EQ(Updates::shared().controller()->alertWindow(), nullptr);
    }
}
