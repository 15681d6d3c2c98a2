#include "WorldClockTestSupport.h"

using CitySearchKit::CitySuggestion;
using CitySearchKit::ResolvedCity;
using WorldClockKit::WorldClockInstant::distantPast;

TEST_F(WorldClockTest, AFreshInstallStartsFromTheDefaultsWithoutWritingAnything)
{
    WorldClockModel model;
    EXPECT_TRUE(model.isEnabled());
    EXPECT_FALSE(model.uses24HourTime());
    EXPECT_EQ(model.zones(), WorldClockModel::defaultZones());
    EXPECT_EQ(model.zonesUpdatedAt(), distantPast());
    EXPECT_FALSE(fileExists());
    EXPECT_TRUE(sim.defaults->standard().keys().isEmpty());
}

TEST_F(WorldClockTest, TheDefaultsLeaveOutTheFixedCityOfTheSystemZone)
{
    const struct {
        const char* system;
        QStringList labels;
    } cases[] = {
        {"Europe/Berlin", {"Local", "New York", "London", "Tokyo"}},
        {"Asia/Tokyo", {"Local", "New York", "London"}},
        {"Europe/London", {"Local", "New York", "Tokyo"}},
        {"America/New_York", {"Local", "London", "Tokyo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        const auto zones = WorldClockModel::defaultZones(QString::fromLatin1(c.system));
        EXPECT_EQ(labels(zones), c.labels);
        EXPECT_EQ(zones.first().timeZoneIdentifier, QString::fromLatin1(c.system));
        QSet<QString> ids;
        for (const auto& z : zones)
            ids.insert(z.id());
        EXPECT_EQ(ids.size(), zones.size()) << "every id is unique";
    }
}

TEST_F(WorldClockTest, ReadsEveryFileVariant)
{
    const QList<Zone> defaults = WorldClockModel::defaultZones();
    const QDateTime stamp = *WorldClockKit::WorldClockInstant::dateTime(100);
    const struct {
        const char* name;
        QByteArray bytes;
        QList<Zone> zones;
        QDateTime updatedAt;
    } cases[] = {
        {"only zones",
         R"({"zones":[{"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"}]})",
         {zone("Asia/Tokyo", "Tokyo")},
         distantPast()},
        {"only the stamp", R"({"zonesUpdatedAt":100})", defaults, stamp},
        {"an empty list", R"({"zones":[],"zonesUpdatedAt":100})", {}, stamp},
        {"not JSON", "garbage", defaults, distantPast()},
        {"a zone without label", R"({"zones":[{"timeZoneIdentifier":"Asia/Tokyo"}]})", defaults,
         distantPast()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        WorldClockModel model;
        EXPECT_EQ(model.zones(), c.zones);
        EXPECT_EQ(model.zonesUpdatedAt(), c.updatedAt);
    }
}

TEST_F(WorldClockTest, EveryAssignmentStampsSavesAndReports)
{
    WorldClockModel model;
    int localChanges = 0;
    model.onLocalChange = [&] { ++localChanges; };
    int zonesChanged = 0;
    QObject::connect(&model, &WorldClockModel::zonesChanged, [&] { ++zonesChanged; });

    model.setZones(model.zones());
    EXPECT_EQ(zonesChanged, 0) << "an equal list notifies nobody";
    EXPECT_EQ(model.zonesUpdatedAt(), now());
    EXPECT_EQ(localChanges, 1);
    EXPECT_EQ(stored().zones, model.zones());
    EXPECT_EQ(stored().zonesUpdatedAt, now());

    setNow(now().addSecs(5));
    model.removeZone(zone("Nowhere/Nothing", "x"));
    EXPECT_EQ(model.zonesUpdatedAt(), now()) << "a removal that matched nothing still counts";
    EXPECT_EQ(localChanges, 2);

    // The clock went back: the change still comes out newer than the list it replaces.
    const QDateTime before = model.zonesUpdatedAt();
    setNow(now().addSecs(-60));
    model.setZones({zone("Asia/Tokyo", "Tokyo")});
    EXPECT_EQ(model.zonesUpdatedAt(), before.addMSecs(1));
    EXPECT_EQ(zonesChanged, 1);
}

TEST_F(WorldClockTest, AListTheFileRefusesStaysUnsavedIsRetriedAndIsSaidOnce)
{
    WorldClockModel model;
    // A folder where the file belongs: no write can land until it is gone.
    QDir().mkpath(dataFile());
    model.setZones({zone("Asia/Tokyo", "Tokyo")});
    model.setZones({zone("Europe/Oslo", "Oslo")});
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_EQ(labels(model.zones()), QStringList{"Oslo"}) << "the change stands in this run";
    EXPECT_EQ(sim.log->messages(QStringLiteral("worldclock")).size(), 1) << "said once";
    // Tried again a second later, as every store's failed save is.
    EXPECT_TRUE(model.retryTimer().isSet());
    EXPECT_EQ(model.retryTimer().waitMilliseconds(), 1'000);
    model.retrySave();
    EXPECT_TRUE(model.hasUnsavedChanges());

    QDir(dataFile()).removeRecursively();
    model.retrySave();
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_FALSE(model.retryTimer().isSet());
    EXPECT_EQ(labels(stored().zones.value()), QStringList{"Oslo"});
}

TEST_F(WorldClockTest, AddsMovesAndRemovesClocks)
{
    writeFile(R"({"zones":[{"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"},)"
              R"({"timeZoneIdentifier":"Europe/Paris","label":"Paris"},)"
              R"({"timeZoneIdentifier":"Europe/Rome","label":"Rome"}]})");
    WorldClockModel model;
    int localChanges = 0;
    model.onLocalChange = [&] { ++localChanges; };
    const auto zones = model.zones();

    model.addZone({QStringLiteral("Tokyo again"), QStringLiteral("Asia/Tokyo")});
    EXPECT_EQ(localChanges, 0) << "a zone already shown is not added";
    EXPECT_EQ(model.zonesUpdatedAt(), distantPast());
    model.addZone({QStringLiteral("Oslo"), QStringLiteral("Europe/Oslo")});
    EXPECT_EQ(labels(model.zones()), QStringList({"Tokyo", "Paris", "Rome", "Oslo"}));

    model.moveZone(zones[1], -1);
    EXPECT_EQ(labels(model.zones()), QStringList({"Paris", "Tokyo", "Rome", "Oslo"}));
    model.moveZone(zones[1], 1);
    EXPECT_EQ(labels(model.zones()), QStringList({"Tokyo", "Paris", "Rome", "Oslo"}));
    model.moveZone(zones[0], 2);
    EXPECT_EQ(labels(model.zones()), QStringList({"Rome", "Paris", "Tokyo", "Oslo"}))
        << "a swap, not a shift";
    const int before = localChanges;
    model.moveZone(model.zones().first(), -1);
    model.moveZone(model.zones().last(), 1);
    model.moveZone(zone("Nowhere/Nothing", "x"), 1);
    EXPECT_EQ(localChanges, before) << "moves off either end do nothing";

    model.removeZone(zones[1]);
    EXPECT_EQ(labels(model.zones()), QStringList({"Rome", "Tokyo", "Oslo"}));
    EXPECT_EQ(labels(stored().zones.value()), QStringList({"Rome", "Tokyo", "Oslo"}));
}

TEST_F(WorldClockTest, AddsASearchedCityByTheCityRules)
{
    writeFile(R"({"zones":[{"timeZoneIdentifier":"America/New_York","label":"Springfield"},)"
              R"({"timeZoneIdentifier":"Europe/Paris","label":"Paris"}]})");
    WorldClockModel model;
    using Kind = WorldClockModel::AddCityResult::Kind;
    const auto springfield = CitySuggestion::make(QStringLiteral("Springfield"),
                                                  QStringLiteral("Illinois, United States"));
    const struct {
        const char* name;
        CitySuggestion suggestion;
        ResolvedCity resolved;
        Kind kind;
    } refusals[] = {
        {"no zone", springfield, ResolvedCity("Springfield", "", 39.8, -89.6), Kind::noTimeZone},
        {"unknown zone", springfield,
         ResolvedCity("Springfield", "", 39.8, -89.6, QStringLiteral("Mars/Olympus")),
         Kind::noTimeZone},
        {"a clock of that name in its zone", CitySuggestion::make("Paris", "France"),
         ResolvedCity("Paris", "", 48.85, 2.35, QStringLiteral("Europe/Paris")),
         Kind::alreadyShown},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model.addCity(c.suggestion, c.resolved).kind, c.kind);
        EXPECT_EQ(model.zones().size(), 2);
    }

    const auto added = model.addCity(springfield, ResolvedCity("Springfield", "", 39.8, -89.64,
                                                               QStringLiteral("America/Chicago")));
    ASSERT_EQ(added.kind, Kind::added);
    const Zone expected(QStringLiteral("America/Chicago"), QStringLiteral("Springfield, Illinois"),
                        39.8, -89.64, QStringLiteral("Illinois, United States"));
    EXPECT_EQ(added.zone, expected);
    EXPECT_EQ(model.zones().last(), expected);

    const auto portland = model.addCity(
        CitySuggestion::make("Portland", ""),
        ResolvedCity("Portland", "", 45.5, -122.7, QStringLiteral("America/Los_Angeles")));
    ASSERT_TRUE(portland.zone);
    EXPECT_FALSE(portland.zone->detail) << "an empty detail is stored as absent";
}

TEST_F(WorldClockTest, AdoptsAnotherDevicesListWithItsStamp)
{
    WorldClockModel model;
    int localChanges = 0;
    model.onLocalChange = [&] { ++localChanges; };
    const QDateTime future = now().addSecs(60);
    const QList<Zone> list{zone("Asia/Tokyo", "Tokyo"), zone("Europe/Oslo", "Oslo")};
    model.applyRemote(list, future);
    EXPECT_EQ(model.zones(), list);
    EXPECT_EQ(model.zonesUpdatedAt(), future);
    EXPECT_EQ(stored().zones, list);
    EXPECT_EQ(stored().zonesUpdatedAt, future);
    EXPECT_EQ(localChanges, 0);
}

TEST_F(WorldClockTest, MovesAnUnreadableFileAsideAtTheFirstChange)
{
    writeFile("{broken");
    WorldClockModel model;
    EXPECT_EQ(model.zones(), WorldClockModel::defaultZones());
    model.addZone({QStringLiteral("Oslo"), QStringLiteral("Europe/Oslo")});
    QFile aside(dataFile() + QStringLiteral(".unreadable"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{broken"));
    EXPECT_EQ(stored().zones, model.zones());
}

TEST_F(WorldClockTest, TheSwitchesWriteOnlyWhenTheyChange)
{
    auto& defaults = sim.defaults->standard();
    defaults.setValue(WorldClockModel::enabledKey, QStringLiteral("yes"));
    defaults.setValue(WorldClockModel::uses24HourTimeKey, true);
    WorldClockModel model;
    EXPECT_TRUE(model.isEnabled()) << "a value of the wrong type counts as missing";
    EXPECT_TRUE(model.uses24HourTime());
    int enabled = 0;
    QObject::connect(&model, &WorldClockModel::enabledChanged, [&] { ++enabled; });
    const int writes = sim.defaults->standardSuite.writes;
    model.setEnabled(true);
    model.setUses24HourTime(true);
    EXPECT_EQ(sim.defaults->standardSuite.writes, writes);
    EXPECT_EQ(enabled, 0);
    model.setEnabled(false);
    model.setUses24HourTime(false);
    EXPECT_EQ(defaults.optionalBool(WorldClockModel::enabledKey), false);
    EXPECT_EQ(defaults.optionalBool(WorldClockModel::uses24HourTimeKey), false);
    EXPECT_EQ(enabled, 1);
}
