// The place searches of the Linux backend: the offline one over the time-zone tables (what a
// fragment finds, where the places lie, tables missing) and the one over the geocoding
// service on a loopback server (its answers, its request, and the fall back to the tables).

#include "Platform/PlaceSearch.h"
#include "Platform/linux/places/OpenMeteoPlaceSearch.h"
#include "Platform/linux/places/TzdataPlaceSearch.h"
#include "Support/LoopbackServer.h"
#include "Support/SimPlatform.h"
#include "Support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Platform::PlaceCompletion;
using Platform::PlaceSearchOutcome;
using Platform::linux_backend::OpenMeteoPlaceSearch;
using Platform::linux_backend::TzdataPlaceSearch;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A few rows of each table, as tzdata writes them.
class TablesFixture {
public:
    TablesFixture()
    {
        writeFile(dir.filePath("iso3166.tab"), "# comment\nAL\tAlbania\nBR\tBrazil\nDE\tGermany\n"
                                               "DK\tDenmark\nST\tSao Tome & Principe\n");
        writeFile(dir.filePath("zone.tab"),
                  "#code\tcoordinates\tTZ\tcomments\nAL\t+4120+01950\tEurope/Tirane\n"
                  "BR\t-2332-04637\tAmerica/Sao_Paulo\tBrazil (southeast)\n"
                  "DE\t+5230+01322\tEurope/Berlin\tmost of Germany\n"
                  "ST\t+0020+00644\tAfrica/Sao_Tome\n");
        // zone1970 lists Berlin for several countries and adds a zone zone.tab lacks.
        writeFile(dir.filePath("zone1970.tab"),
                  "DE,DK\t+5230+01322\tEurope/Berlin\tmost of Germany\n"
                  "DE\t+4742+00841\tEurope/Busingen\n"
                  "XX\tbroken\tEurope/Nowhere\n");
    }
    QString path() const { return dir.path(); }
    QTemporaryDir dir;
};

QStringList titles(const Platform::PlaceCompletions& answer)
{
    QStringList out;
    for (const PlaceCompletion& c : answer.completions)
        out << c.title + QStringLiteral(" | ") + c.subtitle;
    return out;
}

} // namespace

TEST(TzdataPlaceSearch, FindsCitiesAtAWordStartIgnoringCaseAndDiacritics)
{
    TablesFixture tables;
    TzdataPlaceSearch search(tables.path());
    struct Case {
        const char* fragment;
        PlaceSearchOutcome outcome;
        QStringList found;
    };
    const Case cases[] = {
        {"Tir", PlaceSearchOutcome::found, {"Tirane | Albania"}},
        {"sao",
         PlaceSearchOutcome::found,
         {"Sao Paulo | Brazil", "Sao Tome | Sao Tome & Principe"}},
        {"São Pa", PlaceSearchOutcome::found, {"Sao Paulo | Brazil"}},
        {"paulo", PlaceSearchOutcome::found, {"Sao Paulo | Brazil"}},
        {"aulo", PlaceSearchOutcome::notFound, {}},
        {"Xyzzy", PlaceSearchOutcome::notFound, {}},
        {"Tirane, Alb", PlaceSearchOutcome::found, {"Tirane | Albania"}},
        {"Tirane, Brazil", PlaceSearchOutcome::notFound, {}},
        // zone.tab's single country wins over zone1970's list; zone1970 adds its own zones.
        {"b", PlaceSearchOutcome::found, {"Berlin | Germany", "Busingen | Germany"}},
        // A row with unreadable coordinates is left out.
        {"nowhere", PlaceSearchOutcome::notFound, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        const auto answer = search.completions(QString::fromUtf8(c.fragment));
        EXPECT_EQ(answer.outcome, c.outcome);
        EXPECT_EQ(titles(answer), c.found);
    }

    const auto tirane = search.completions(QStringLiteral("tir")).completions.value(0);
    ASSERT_TRUE(tirane.item);
    EXPECT_NEAR(tirane.item->latitude, 41 + 20 / 60.0, 1e-9);
    EXPECT_NEAR(tirane.item->longitude, 19 + 50 / 60.0, 1e-9);
    EXPECT_EQ(tirane.item->timeZoneIdentifier, QStringLiteral("Europe/Tirane"));
    EXPECT_EQ(tirane.item->locality, QStringLiteral("Tirane"));
}

TEST(TzdataPlaceSearch, WithoutTablesTheSearchFailsInOurWords)
{
    QTemporaryDir empty;
    TzdataPlaceSearch search(empty.path());
    const auto answer = search.completions(QStringLiteral("Tir"));
    EXPECT_EQ(answer.outcome, PlaceSearchOutcome::failed);
    EXPECT_EQ(answer.message, QStringLiteral("the time-zone tables could not be read"));
    EXPECT_EQ(search.lookup(QStringLiteral("Tirane")).outcome, PlaceSearchOutcome::failed);
}

// The README's examples ("Tir", and "Lisbon" for the weather's city) work without the network.
TEST(TzdataPlaceSearch, TheSystemTablesKnowTheReadmesCities)
{
    if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/zone.tab")))
        GTEST_SKIP() << "no tzdata tables on this machine";
    TzdataPlaceSearch search(QStringLiteral("/usr/share/zoneinfo"));
    EXPECT_TRUE(titles(search.completions(QStringLiteral("Tir"))).contains("Tirane | Albania"));
    EXPECT_EQ(titles(search.completions(QStringLiteral("Lisbon"))).value(0),
              QStringLiteral("Lisbon | Portugal"));
}

TEST(TzdataPlaceSearch, LooksUpFreeTextByNameThenByWordStart)
{
    TablesFixture tables;
    TzdataPlaceSearch search(tables.path());
    const auto exact = search.lookup(QStringLiteral("Tirane, Albania"));
    ASSERT_EQ(exact.items.size(), 1);
    EXPECT_EQ(exact.items[0].timeZoneIdentifier, QStringLiteral("Europe/Tirane"));

    const auto partial = search.lookup(QStringLiteral("Paulo"));
    ASSERT_EQ(partial.items.size(), 1);
    EXPECT_EQ(partial.items[0].timeZoneIdentifier, QStringLiteral("America/Sao_Paulo"));

    EXPECT_EQ(search.lookup(QStringLiteral("Atlantis")).outcome, PlaceSearchOutcome::notFound);
}

TEST(TzdataPlaceSearch, ReadsTheTablesCoordinates)
{
    struct Case {
        const char* text;
        std::optional<std::pair<double, double>> expected;
    };
    const Case cases[] = {
        {"+4120+01950", std::pair{41 + 20 / 60.0, 19 + 50 / 60.0}},
        {"-2332-04637", std::pair{-(23 + 32 / 60.0), -(46 + 37 / 60.0)}},
        {"-233341-0463902",
         std::pair{-(23 + 33 / 60.0 + 41 / 3600.0), -(46 + 39 / 60.0 + 2 / 3600.0)}},
        {"+9900+00000", std::nullopt},
        {"4120+01950", std::nullopt},
        {"+41x0+01950", std::nullopt},
        {"+412+01950", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = TzdataPlaceSearch::coordinates(QString::fromLatin1(c.text));
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_NEAR(parsed->first, c.expected->first, 1e-9);
            EXPECT_NEAR(parsed->second, c.expected->second, 1e-9);
        }
    }
}

TEST(TzdataPlaceSearch, ReverseLookUpFindsTheNearestCityWithin25Kilometres)
{
    TablesFixture tables;
    TzdataPlaceSearch search(tables.path());
    const double tiraneLat = 41 + 20 / 60.0;
    const double tiraneLon = 19 + 50 / 60.0;
    // 0.1° of latitude is 11.1 km.
    struct Case {
        const char* label;
        double latitude;
        double longitude;
        std::optional<const char*> zone;
    } cases[] = {
        {"on the city", tiraneLat, tiraneLon, "Europe/Tirane"},
        {"11 km north", tiraneLat + 0.1, tiraneLon, "Europe/Tirane"},
        {"22 km south", tiraneLat - 0.2, tiraneLon, "Europe/Tirane"},
        {"33 km away", tiraneLat + 0.3, tiraneLon, std::nullopt},
        {"near Berlin", 52.45, 13.30, "Europe/Berlin"},
        {"the open sea", 0, -30, std::nullopt},
        {"not a number", std::nan(""), 13.3, std::nullopt},
        {"off the globe", 152.5, 13.3, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto answer = search.nearest(c.latitude, c.longitude);
        if (!c.zone) {
            EXPECT_EQ(answer.outcome, PlaceSearchOutcome::notFound);
            EXPECT_TRUE(answer.items.isEmpty());
            continue;
        }
        ASSERT_EQ(answer.outcome, PlaceSearchOutcome::found);
        ASSERT_EQ(answer.items.size(), 1);
        EXPECT_EQ(answer.items[0].timeZoneIdentifier, QString::fromLatin1(*c.zone));
    }
    EXPECT_NEAR(TzdataPlaceSearch::distanceKilometres(52.52, 13.405, 48.8566, 2.3522), 878, 2)
        << "Berlin to Paris";

    QTemporaryDir empty;
    EXPECT_EQ(TzdataPlaceSearch(empty.path()).nearest(tiraneLat, tiraneLon).outcome,
              PlaceSearchOutcome::failed);

    // Queued, like every answer, and the same through the online search's catalogue.
    OpenMeteoPlaceSearch online([] { return std::optional<QUrl>(); },
                                std::make_shared<TzdataPlaceSearch>(tables.path()));
    QObject context;
    std::optional<Platform::PlaceLookup> reverse;
    online.reverseLookUp(tiraneLat, tiraneLon, &context,
                         [&](const Platform::PlaceLookup& l) { reverse = l; });
    EXPECT_FALSE(reverse);
    ASSERT_TRUE(waitFor([&] { return reverse.has_value(); }));
    ASSERT_EQ(reverse->items.size(), 1);
    EXPECT_EQ(reverse->items[0].locality, QStringLiteral("Tirane"));
}

TEST(TzdataPlaceSearch, AnswersComeQueued)
{
    TablesFixture tables;
    TzdataPlaceSearch search(tables.path());
    QObject context;
    std::optional<Platform::PlaceCompletions> answer;
    search.complete(QStringLiteral("Tir"), &context,
                    [&](const Platform::PlaceCompletions& a) { answer = a; });
    EXPECT_FALSE(answer);
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(titles(*answer), QStringList{"Tirane | Albania"});

    // A completion that carries its place is looked up without a search.
    std::optional<Platform::PlaceLookup> lookup;
    Platform::PlaceCompletion carried{"Anywhere", "",
                                      Platform::PlaceItem{1, 2, "Anywhere", "Europe/Oslo"}};
    search.lookUp(carried, &context, [&](const Platform::PlaceLookup& l) { lookup = l; });
    ASSERT_TRUE(waitFor([&] { return lookup.has_value(); }));
    ASSERT_EQ(lookup->items.size(), 1);
    EXPECT_EQ(lookup->items[0].timeZoneIdentifier, QStringLiteral("Europe/Oslo"));
}

TEST(OpenMeteoPlaceSearch, ReadsTheServicesAnswer)
{
    struct Case {
        const char* name;
        QByteArray body;
        std::optional<QStringList> found;
    };
    const Case cases[] = {
        {"results",
         R"({"results":[{"name":"Springfield","latitude":39.8,"longitude":-89.64,"country":"United States","admin1":"Illinois","timezone":"America/Chicago"},
                        {"name":"Berlin","latitude":52.52,"longitude":13.41,"country":"Germany","admin1":"Berlin","timezone":"Europe/Berlin"}]})",
         QStringList{"Springfield, Illinois | United States", "Berlin | Germany"}},
        {"no such place", R"({"generationtime_ms":0.3})", QStringList{}},
        {"bad entries are left out",
         R"({"results":[{"name":"","latitude":1,"longitude":1},{"name":"X","latitude":"1","longitude":1},
                        {"name":"Y","latitude":91,"longitude":1},{"name":"Z","latitude":1,"longitude":2}]})",
         QStringList{"Z | "}},
        {"an error", R"({"error":true,"reason":"Parameter count must be between 1 and 100."})",
         std::nullopt},
        {"not json", "<html>", std::nullopt},
        {"results not a list", R"({"results":{}})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = OpenMeteoPlaceSearch::parse(c.body);
        ASSERT_EQ(parsed.has_value(), c.found.has_value());
        if (!parsed)
            continue;
        QStringList got;
        for (const auto& p : *parsed)
            got << p.title + QStringLiteral(" | ") + p.subtitle;
        EXPECT_EQ(got, *c.found);
    }
    const auto springfield = OpenMeteoPlaceSearch::parse(cases[0].body)->value(0);
    ASSERT_TRUE(springfield.item);
    EXPECT_EQ(springfield.item->timeZoneIdentifier, QStringLiteral("America/Chicago"));
    EXPECT_EQ(springfield.item->locality, QStringLiteral("Springfield"));
    EXPECT_DOUBLE_EQ(springfield.item->longitude, -89.64);
}

class OnlinePlaceSearchTest : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        LoopbackServer::useRealHttp();
        fallback = std::make_shared<TzdataPlaceSearch>(tables.path());
    }
    Platform::PlaceCompletions complete(OpenMeteoPlaceSearch& search, const QString& fragment)
    {
        QObject context;
        std::optional<Platform::PlaceCompletions> answer;
        search.complete(fragment, &context,
                        [&](const Platform::PlaceCompletions& a) { answer = a; });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }, 10000));
        return answer.value_or(Platform::PlaceCompletions{});
    }
    TablesFixture tables;
    std::shared_ptr<TzdataPlaceSearch> fallback;
};

TEST_F(OnlinePlaceSearchTest, AsksTheServiceAndFallsBackToTheTablesWhenItFails)
{
    LoopbackServer service(
        R"({"results":[{"name":"Tirana","latitude":41.33,"longitude":19.82,"country":"Albania","timezone":"Europe/Tirane"}]})");
    OpenMeteoPlaceSearch online(
        [&] { return std::optional<QUrl>(QUrl(service.url("/v1/search"))); }, fallback);
    EXPECT_EQ(titles(complete(online, QStringLiteral("Tir ana"))), QStringList{"Tirana | Albania"});
    ASSERT_EQ(service.requests.size(), 1);
    EXPECT_EQ(service.requests[0],
              "GET /v1/search?name=Tir%20ana&count=10&language=en&format=json HTTP/1.1");

    LoopbackServer broken("{}", 500);
    OpenMeteoPlaceSearch failing(
        [&] { return std::optional<QUrl>(QUrl(broken.url("/v1/search"))); }, fallback);
    EXPECT_EQ(titles(complete(failing, QStringLiteral("Tir"))), QStringList{"Tirane | Albania"});
    // What was asked stays out of the log.
    for (const auto& entry : sim.log->entries)
        EXPECT_FALSE(entry.message.contains(QStringLiteral("Tir"))) << entry.message.toStdString();

    OpenMeteoPlaceSearch offline([] { return std::optional<QUrl>(); }, fallback);
    EXPECT_EQ(titles(complete(offline, QStringLiteral("sao p"))),
              QStringList{"Sao Paulo | Brazil"});
}

TEST_F(OnlinePlaceSearchTest, LooksUpFreeTextByTheCityPreferringTheWholeName)
{
    LoopbackServer service(
        R"({"results":[{"name":"Springfield","latitude":37.2,"longitude":-93.3,"country":"United States","admin1":"Missouri","timezone":"America/Chicago"},
                       {"name":"Springfield","latitude":39.8,"longitude":-89.6,"country":"United States","admin1":"Illinois","timezone":"America/Chicago"}]})");
    OpenMeteoPlaceSearch online([&] { return std::optional<QUrl>(QUrl(service.url("/s"))); },
                                fallback);
    QObject context;
    std::optional<Platform::PlaceLookup> lookup;
    online.lookUp(QStringLiteral("Springfield, Illinois, United States"), &context,
                  [&](const Platform::PlaceLookup& l) { lookup = l; });
    ASSERT_TRUE(waitFor([&] { return lookup.has_value(); }, 10000));
    ASSERT_EQ(lookup->items.size(), 2);
    EXPECT_DOUBLE_EQ(lookup->items[0].latitude, 39.8);
    EXPECT_TRUE(service.requests.value(0).contains(QStringLiteral("name=Springfield&")));
}

TEST_F(OnlinePlaceSearchTest, SearchesOnlineByDefaultUnlessTheInformationListSaysOtherwise)
{
    const QString public_ = OpenMeteoPlaceSearch::defaultEndpoint;
    const QString other = QStringLiteral("https://geo.example.com/v1/search");
    const QString loopback = QStringLiteral("http://127.0.0.1:8080/v1/search");
    const struct {
        const char* name;
        std::optional<QJsonValue> configured; // "PlaceSearchURL"; none when absent
        bool isolated;
        std::optional<QString> endpoint;
    } cases[] = {
        {"the shipping default", std::nullopt, false, public_},
        {"another https service", QJsonValue(other), false, other},
        {"a loopback server", QJsonValue(loopback), false, loopback},
        {"switched off by an empty address", QJsonValue(QString()), false, std::nullopt},
        {"switched off by false", QJsonValue(false), false, std::nullopt},
        {"switched off by null", QJsonValue(QJsonValue::Null), false, std::nullopt},
        {"plain http off loopback", QJsonValue("http://geo.example.com/v1/search"), false,
         std::nullopt},
        {"isolated: no default", std::nullopt, true, std::nullopt},
        {"isolated: no service off the machine", QJsonValue(other), true, std::nullopt},
        {"isolated: the test's loopback server", QJsonValue(loopback), true, loopback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.bundle->infoValue = {};
        if (c.configured)
            sim.bundle->infoValue.insert("PlaceSearchURL", *c.configured);
        if (c.isolated)
            setEnv(QStringLiteral("APP_STORE"), QStringLiteral("/tmp/scratch"));
        else
            sim.process->environment.remove(QStringLiteral("APP_STORE"));
        const auto endpoint = OpenMeteoPlaceSearch::configuredEndpoint();
        EXPECT_EQ(endpoint, c.endpoint ? std::optional<QUrl>(QUrl(*c.endpoint)) : std::nullopt);
    }
}
