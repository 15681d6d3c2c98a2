// The rate fetcher against a loopback rate service and the currency model with its file:
// which requests a refresh makes, what it keeps when a service fails, and how
// "Currency.json" is read, kept aside and written.

#include "Currency/CurrencyModel.h"
#include "Currency/CurrencyProviderConfig.h"
#include "Support/LoopbackServer.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace CurrencyKit;

namespace {

const QByteArray keylessBody =
    R"({"amount":1.0,"base":"USD","date":"2026-01-15","rates":{"EUR":0.92,"GBP":0.79,"MXN":17.1,"TRY":34.2}})";
const QByteArray keyedBody =
    R"({"result":"success","base_code":"USD","conversion_rates":{"AED":3.6725,"EUR":0.5}})";
const QString key = QStringLiteral("s3cr3tKey");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class CurrencyTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        LoopbackServer::useRealHttp();
        ASSERT_TRUE(dir.isValid());
        setEnv(QStringLiteral("APP_STORE"), dir.path());
        server.route("/v1/latest?from=USD", {200, keylessBody, false});
        server.route("/v6/" + key + "/latest/USD", {200, keyedBody, false});
        sim.bundle->infoValue.insert(CurrencyProviderConfig::ratesURLKey, server.origin());
        sim.bundle->infoValue.insert(CurrencyProviderConfig::keyedRatesURLKey, server.origin());
    }
    void setKey(const QString& value)
    {
        sim.bundle->infoValue.insert(CurrencyProviderConfig::apiKeyKey, value);
    }
    // Only a stalled answer should meet the timeout: a short one for every fetch lets a slow
    // machine time out an answer that was on its way.
    static constexpr int stallTimeout = 300;
    RateFetcher::Result fetch(const QStringList& needed, int timeout = 5000)
    {
        RateFetcher fetcher;
        fetcher.timeoutForTesting = timeout;
        QObject context;
        std::optional<RateFetcher::Result> result;
        fetcher.fetchRates("USD", needed, &context,
                           [&result](const RateFetcher::Result& r) { result = r; });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); }, timeout + 10000));
        return result.value_or(RateFetcher::Result(QStringLiteral("no answer")));
    }
    QString path() const { return dir.filePath(CurrencyModel::fileName); }

    QTemporaryDir dir;
    LoopbackServer server;
};

TEST_F(CurrencyTest, TheKeyedServiceIsAskedOnlyForMissingCodesAndNeverBreaksARefresh)
{
    const QString keyless = "GET /v1/latest?from=USD HTTP/1.1";
    const QString keyed = "GET /v6/" + key + "/latest/USD HTTP/1.1";
    struct Case {
        const char* name;
        QStringList needed;
        bool withKey;
        std::optional<LoopbackServer::Reply> keyedReply;
        QStringList requests;
        bool hasAED;
    };
    const Case cases[] = {
        {"nothing needed", {}, true, {}, {keyless}, false},
        {"only the base", {"USD", "USD"}, true, {}, {keyless}, false},
        {"AED with a key", {"USD", "AED"}, true, {}, {keyless, keyed}, true},
        {"AED without a key", {"AED"}, false, {}, {keyless}, false},
        {"keyed 404",
         {"AED"},
         true,
         LoopbackServer::Reply{404, "{}", false},
         {keyless, keyed},
         false},
        {"keyed stalls",
         {"AED"},
         true,
         LoopbackServer::Reply{200, {}, true},
         {keyless, keyed},
         false},
        {"keyed without rates",
         {"AED"},
         true,
         LoopbackServer::Reply{200, R"({"base_code":"USD"})", false},
         {keyless, keyed},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.requests.clear();
        server.route("/v6/" + key + "/latest/USD",
                     c.keyedReply.value_or(LoopbackServer::Reply{200, keyedBody, false}));
        if (c.withKey)
            setKey(key);
        else
            sim.bundle->infoValue.remove(CurrencyProviderConfig::apiKeyKey);
        const bool stalls = c.keyedReply && c.keyedReply->stall;
        const auto result = fetch(c.needed, stalls ? stallTimeout : 5000);
        const auto* table = std::get_if<RateTable>(&result);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(server.requests, c.requests);
        EXPECT_EQ(table->base, "USD");
        EXPECT_EQ(table->rates.value("EUR"), 0.92); // the keyless rate wins
        EXPECT_EQ(table->rates.contains("AED"), c.hasAED);
        if (c.hasAED) {
            EXPECT_EQ(table->rates.value("AED"), 3.6725);
        }
        EXPECT_EQ(table->fetchedAt, sim.clock->nowValue);
    }
}

TEST_F(CurrencyTest, AFailingKeylessServiceIsAnErrorInOurWordsWithoutTheKey)
{
    setKey(key);
    struct Case {
        const char* name;
        LoopbackServer::Reply reply;
        const char* error;
    };
    const Case cases[] = {
        {"503 with a good body", {503, keylessBody, false}, "the service answered with status 503"},
        {"garbage", {200, "<html>", false}, "the rate service's reply could not be read"},
        {"stall", {200, {}, true}, "the request timed out"},
        {"oversize", {200, QByteArray(1'000'001, ' '), false}, "the reply was too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/v1/latest?from=USD", c.reply);
        const auto result = fetch({"AED"}, c.reply.stall ? stallTimeout : 5000);
        const auto* error = std::get_if<QString>(&result);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->toStdString(), c.error);
    }
    for (const auto& entry : sim.log->entries)
        EXPECT_FALSE(entry.message.contains(key)) << entry.message.toStdString();
}

TEST_F(CurrencyTest, AKeyThatIsNotOnePathSegmentCountsAsAbsent)
{
    for (const char* bad : {"a/b", "a?b", "a#b", "a b", ""}) {
        SCOPED_TRACE(bad);
        setKey(QString::fromLatin1(bad));
        EXPECT_FALSE(CurrencyProviderConfig::apiKey().has_value());
        EXPECT_FALSE(CurrencyProviderConfig::keyedURL("USD").has_value());
    }
    setKey(QStringLiteral("a%b"));
    EXPECT_EQ(CurrencyProviderConfig::keyedURL("USD")->toString(QUrl::FullyEncoded),
              server.origin() + "/v6/a%25b/latest/USD");
    // An isolated run without configured hosts asks no service at all.
    sim.bundle->infoValue.remove(CurrencyProviderConfig::ratesURLKey);
    EXPECT_FALSE(CurrencyProviderConfig::keylessURL("USD").has_value());
}

TEST_F(CurrencyTest, AModelStartsFromTheFileOrTheDefaults)
{
    {
        CurrencyModel model;
        EXPECT_FALSE(model.table().has_value());
        EXPECT_FALSE(model.pinnedPair().has_value());
        EXPECT_EQ(model.watchlist(), CurrencyModel::defaultWatchlist());
        EXPECT_FALSE(model.fetchError().has_value());
        EXPECT_TRUE(model.isEnabled());
        EXPECT_FALSE(QFile::exists(path()));
    }
    writeFile(path(), R"({"watchlist":[]})");
    {
        CurrencyModel model;
        EXPECT_TRUE(model.watchlist().isEmpty());
    }
    writeFile(
        path(),
        R"({"table":{"base":"USD","rates":{"EUR":0.92},"fetchedAt":0},"pinnedPair":{"from":"USD","to":"EUR"},"watchlist":["EUR"]})");
    {
        CurrencyModel model;
        ASSERT_TRUE(model.table().has_value());
        EXPECT_EQ(model.table()->fetchedAt, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
        EXPECT_EQ(model.pinnedPair(), (PinnedPair{"USD", "EUR"}));
        EXPECT_EQ(model.watchlist(), QStringList{"EUR"});
    }
}

TEST_F(CurrencyTest, ADamagedFileIsKeptAsideOnceBeforeTheFirstSave)
{
    const QByteArray damaged =
        R"({"table":{"base":"USD","rates":{}},"pinnedPair":{"from":"USD","to":"EUR"},"watchlist":["GBP"]})";
    writeFile(path(), damaged);
    CurrencyModel model;
    EXPECT_FALSE(model.table().has_value()); // only the bad member is lost
    EXPECT_EQ(model.pinnedPair(), (PinnedPair{"USD", "EUR"}));
    EXPECT_EQ(model.watchlist(), QStringList{"GBP"});

    model.addToWatchlist("EUR");
    EXPECT_EQ(readFile(path() + ".unreadable"), damaged);
    model.addToWatchlist("MXN");
    EXPECT_FALSE(QFile::exists(path() + ".unreadable.2"));
    const auto saved = CurrencyCacheCodec::decode(readFile(path()));
    EXPECT_TRUE(saved.isComplete);
    EXPECT_EQ(saved.cache.watchlist, (QStringList{"GBP", "EUR", "MXN"}));
}

TEST_F(CurrencyTest, SettersSaveAsTheirRulesSay)
{
    CurrencyModel model;
    int changes = 0;
    QObject::connect(&model, &CurrencyModel::changed, [&changes] { ++changes; });

    model.addToWatchlist("EUR"); // present: nothing, no file
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(changes, 0);
    model.addToWatchlist("AED");
    EXPECT_EQ(model.watchlist().last(), "AED");
    EXPECT_EQ(changes, 1);

    QFile::remove(path());
    model.removeFromWatchlist("XYZ"); // absent: the file is rewritten all the same
    EXPECT_TRUE(QFile::exists(path()));
    EXPECT_EQ(changes, 1);

    model.setPinnedPair(PinnedPair{"USD", "EUR"});
    EXPECT_EQ(changes, 2);
    QFile::remove(path());
    model.setPinnedPair(PinnedPair{"USD", "EUR"});
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(QFile::exists(path()));
}

TEST_F(CurrencyTest, ARefreshReplacesTheTableAndAFailureKeepsIt)
{
    CurrencyModel model;
    model.refresh();
    ASSERT_TRUE(waitFor([&] { return model.refreshesFinished() == 1; }));
    ASSERT_TRUE(model.table().has_value());
    EXPECT_EQ(model.table()->rates.value("EUR"), 0.92);
    EXPECT_FALSE(model.fetchError().has_value());
    EXPECT_TRUE(CurrencyCacheCodec::decode(readFile(path())).cache.table.has_value());

    server.route("/v1/latest?from=USD", {500, "{}", false});
    const QByteArray before = readFile(path());
    model.refresh();
    ASSERT_TRUE(waitFor([&] { return model.refreshesFinished() == 2; }));
    EXPECT_EQ(model.fetchError().value_or("").toStdString(),
              "Couldn't refresh rates: the service answered with status 500.");
    EXPECT_TRUE(model.table().has_value());
    EXPECT_EQ(readFile(path()), before);

    server.route("/v1/latest?from=USD", {200, keylessBody, false});
    model.pollOnce(); // what the hourly timer runs
    ASSERT_TRUE(waitFor([&] { return model.refreshesFinished() == 3; }));
    EXPECT_FALSE(model.fetchError().has_value());
}

TEST_F(CurrencyTest, TheSwitchPollsOutsideIsolationAndOnlyStoresInside)
{
    {
        CurrencyModel model;
        model.setEnabled(false);
        model.setEnabled(true);
        EXPECT_EQ(sim.defaults->standardSuite.value("currency.enabled"),
                  std::optional<QJsonValue>(true));
        EXPECT_FALSE(model.isPolling());
        EXPECT_TRUE(server.requests.isEmpty());
    }
    sim.process->environment.remove("APP_STORE");
    setEnv("TOLVANE_VERIFY_DATA_DIR", dir.path());
    CurrencyModel model;
    model.setEnabled(true); // unchanged: nothing
    EXPECT_FALSE(model.isPolling());
    model.setEnabled(false);
    model.setEnabled(true);
    EXPECT_TRUE(model.isPolling());
    ASSERT_TRUE(waitFor([&] { return model.refreshesFinished() == 1; }));
    EXPECT_EQ(server.requests.size(), 1);
    model.setEnabled(false);
    EXPECT_FALSE(model.isPolling());
}
