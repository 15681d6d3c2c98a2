#include "WorldClockKit/WorldClockInstant.h"
#include "WorldClockKit/WorldClockStore.h"
#include "WorldClockKit/WorldClockSyncedList.h"

#include "Support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace WorldClockKit;

namespace {

QDateTime instant(double seconds)
{
    return *WorldClockInstant::dateTime(seconds);
}

const WorldClockZone tokyo(QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo"));
const WorldClockZone paris(QStringLiteral("Europe/Paris"), QStringLiteral("Paris"), 48.8566, 2.3522,
                           QStringLiteral("Île-de-France, France"));

} // namespace

TEST(WorldClockInstant, ConvertsSecondsSince2001)
{
    EXPECT_EQ(instant(0), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(WorldClockInstant::seconds(WorldClockInstant::distantPast()), -63114076800.0);
    EXPECT_EQ(WorldClockInstant::seconds(instant(757382400.25)), 757382400.25);
    EXPECT_FALSE(WorldClockInstant::dateTime(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(WorldClockInstant::dateTime(std::nan("")));
    EXPECT_FALSE(WorldClockInstant::dateTime(1e300));
}

TEST(WorldClockStore, ReadsEachFileVariant)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<WorldClockCache> cache;
    };
    const Case cases[] = {
        {"both keys",
         R"({"zones":[{"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"}],"zonesUpdatedAt":10.5})",
         WorldClockCache{QList<WorldClockZone>{tokyo}, instant(10.5)}},
        {"only zones", R"({"zones":[{"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"}]})",
         WorldClockCache{QList<WorldClockZone>{tokyo}, std::nullopt}},
        {"only the stamp", R"({"zonesUpdatedAt":-3})", WorldClockCache{std::nullopt, instant(-3)}},
        {"empty list", R"({"zones":[]})", WorldClockCache{QList<WorldClockZone>{}, std::nullopt}},
        {"nulls are absent", R"({"zones":null,"zonesUpdatedAt":null,"other":1})",
         WorldClockCache{}},
        {"not JSON", "{zones", std::nullopt},
        {"an array", "[]", std::nullopt},
        {"a zone without label", R"({"zones":[{"timeZoneIdentifier":"Asia/Tokyo"}]})",
         std::nullopt},
        {"a stamp of the wrong type", R"({"zonesUpdatedAt":"yesterday"})", std::nullopt},
        {"a stamp no date can hold", R"({"zonesUpdatedAt":1e300})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WorldClockStore::decode(c.bytes), c.cache);
    }
}

TEST(WorldClockStore, WritesBothKeysCompactlyAndReadsThemBack)
{
    const WorldClockCache cache{QList<WorldClockZone>{tokyo, paris}, instant(757382400.125)};
    const QByteArray bytes = WorldClockStore::encode(cache);
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.contains(R"({"label":"Tokyo","timeZoneIdentifier":"Asia/Tokyo"})"));
    EXPECT_EQ(WorldClockStore::decode(bytes), cache);
}

TEST(WorldClockStore, MovesAnUnreadableFileAsideBeforeTheFirstSave)
{
    QTemporaryDir temp;
    const QString path = WorldClockStore::url(temp.filePath(QStringLiteral("data")));
    EXPECT_EQ(path, temp.filePath(QStringLiteral("data/WorldClock.json")));
    EXPECT_EQ(WorldClockStore::load(path).status, WorldClockStore::LoadStatus::missing);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{not json");
    }
    const auto loaded = WorldClockStore::load(path);
    EXPECT_EQ(loaded.status, WorldClockStore::LoadStatus::unreadable);
    EXPECT_EQ(loaded.cache, WorldClockCache{});

    const WorldClockCache cache{QList<WorldClockZone>{tokyo}, instant(1)};
    const auto saved = WorldClockStore::save(cache, path);
    EXPECT_TRUE(saved.written);
    EXPECT_EQ(saved.movedAsidePath, path + QStringLiteral(".unreadable"));
    QFile aside(saved.movedAsidePath);
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{not json"));
    EXPECT_EQ(WorldClockStore::load(path).cache, cache);
}

TEST(WorldClockSyncedList, DecodesOnlySoundPeerFiles)
{
    QByteArray many = R"({"updatedAt":1,"zones":[)";
    for (int i = 0; i < 201; ++i)
        many += QByteArray(i ? "," : "") + R"({"timeZoneIdentifier":"Asia/Tokyo","label":"T"})";
    many += "]}";
    struct Case {
        const char* name;
        QByteArray bytes;
        bool accepted;
        int zones;
        QStringList unknown;
    };
    const Case cases[] = {
        {"sound",
         R"({"zones":[{"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"}],"updatedAt":5})",
         true,
         1,
         {}},
        {"the distant past", R"({"zones":[],"updatedAt":-63114076800})", true, 0, {}},
        {"not JSON", "zones", false, 0, {}},
        {"no updatedAt", R"({"zones":[]})", false, 0, {}},
        {"updatedAt a string", R"({"zones":[],"updatedAt":"5"})", false, 0, {}},
        {"before the distant past", R"({"zones":[],"updatedAt":-63114076801})", false, 0, {}},
        {"after the year 4000", R"({"zones":[],"updatedAt":64000000000})", false, 0, {}},
        {"no zones", R"({"updatedAt":5})", false, 0, {}},
        {"zones an object", R"({"zones":{},"updatedAt":5})", false, 0, {}},
        {"201 zones", many, false, 0, {}},
        {"an unknown zone is left out",
         R"({"zones":[{"timeZoneIdentifier":"Mars/Olympus","label":"Olympus"},)"
         R"({"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"}],"updatedAt":5})",
         true,
         1,
         {QStringLiteral("Mars/Olympus")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = WorldClockSyncedList::decode(c.bytes);
        EXPECT_EQ(decoded.list.has_value(), c.accepted);
        EXPECT_EQ(decoded.problem.isEmpty(), c.accepted);
        if (decoded.list) {
            EXPECT_EQ(decoded.list->zones.size(), c.zones);
        }
        EXPECT_EQ(decoded.unknownZoneIds, c.unknown);
    }
}

// One bad zone costs only itself: the peer's other clocks still read.
TEST(WorldClockSyncedList, LeavesOutOnlyTheZonesThatDoNotDecode)
{
    const QByteArray tokyoJson = R"({"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"})";
    const auto fileWith = [&](const QByteArray& bad) {
        return R"({"updatedAt":5,"zones":[)" + tokyoJson + "," + bad + "]}";
    };
    struct Case {
        const char* name;
        QByteArray bad;
    };
    const Case cases[] = {
        {"no label", R"({"timeZoneIdentifier":"Europe/Paris"})"},
        {"no identifier", R"({"label":"Paris"})"},
        {"label a number", R"({"timeZoneIdentifier":"Europe/Paris","label":3})"},
        {"latitude a string",
         R"({"timeZoneIdentifier":"Europe/Paris","label":"Paris","latitude":"48"})"},
        {"detail an object",
         R"({"timeZoneIdentifier":"Europe/Paris","label":"Paris","detail":{}})"},
        {"a number, not a zone", "7"},
        {"null", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = WorldClockSyncedList::decode(fileWith(c.bad));
        ASSERT_TRUE(decoded.list);
        EXPECT_TRUE(decoded.problem.isEmpty());
        ASSERT_EQ(decoded.list->zones.size(), 1);
        EXPECT_EQ(decoded.list->zones.first().label, QStringLiteral("Tokyo"));
        EXPECT_EQ(decoded.skippedZones, 1);
        EXPECT_TRUE(decoded.isPartial());
    }
    EXPECT_FALSE(WorldClockSyncedList::decode(fileWith(tokyoJson)).isPartial());
}

// A newer peer list that did not read whole never takes a clock away here: the clock that did
// not read may be one the peer still has.
TEST(WorldClockSyncedList, APartialListAddsButNeverRemovesLocalClocks)
{
    const WorldClockZone london(QStringLiteral("Europe/London"), QStringLiteral("London"));
    const QList<WorldClockZone> local{paris, london};
    DecodedSyncedList newest;
    newest.list = WorldClockSyncedList{{tokyo, paris}, WorldClockInstant::distantPast()};

    EXPECT_EQ(adoptedZones(newest, local), (QList<WorldClockZone>{tokyo, paris}));
    newest.skippedZones = 1;
    EXPECT_EQ(adoptedZones(newest, local), (QList<WorldClockZone>{tokyo, paris, london}));
    // A zone unknown here did read: the list is the peer's whole list.
    newest.skippedZones = 0;
    newest.unknownZoneIds = {QStringLiteral("Mars/Olympus")};
    EXPECT_EQ(adoptedZones(newest, local), (QList<WorldClockZone>{tokyo, paris}));
}

TEST(WorldClockSyncedList, RoundTripsThroughItsFile)
{
    const WorldClockSyncedList list{{tokyo, paris}, WorldClockInstant::distantPast()};
    const QByteArray bytes = list.encode();
    EXPECT_TRUE(bytes.contains(R"("updatedAt":-63114076800)"));
    EXPECT_EQ(WorldClockSyncedList::decode(bytes).list, list);
}
