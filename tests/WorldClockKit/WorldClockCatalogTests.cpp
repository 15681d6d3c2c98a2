#include "WorldClockKit/WorldClockCatalog.h"

#include <QCollator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace WorldClockKit;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

const WorldClockCity* find(const QList<WorldClockCity>& cities, const char* identifier)
{
    for (const WorldClockCity& city : cities) {
        if (city.timeZoneIdentifier == QLatin1String(identifier))
            return &city;
    }
    return nullptr;
}

} // namespace

TEST(WorldClockCatalog, LabelIsTheLastComponentWithSpaces)
{
    struct Case {
        const char* identifier;
        const char* label;
    };
    const Case cases[] = {
        {"America/Argentina/Buenos_Aires", "Buenos Aires"},
        {"Asia/Tokyo", "Tokyo"},
        {"America/Port_of_Spain", "Port of Spain"},
        {"Europe/Berlin/", "Berlin"},
        {"/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(WorldClockCatalog::label(QString::fromUtf8(c.identifier)),
                  QString::fromUtf8(c.label));
    }
}

TEST(WorldClockCatalog, HoldsOnlyValidCanonicalZonesEachWithItsLabel)
{
    const auto& all = WorldClockCatalog::all();
    ASSERT_GT(all.size(), 300) << "the tzdata package provides /usr/share/zoneinfo";
    const QSet<QByteArray> canonical =
        WorldClockCatalog::canonicalZoneIds(WorldClockCatalog::tzdataDirectory());
    for (const WorldClockCity& city : all) {
        SCOPED_TRACE(city.timeZoneIdentifier.toStdString());
        EXPECT_TRUE(city.timeZoneIdentifier.contains(QLatin1Char('/')));
        EXPECT_FALSE(city.timeZoneIdentifier.startsWith(QLatin1String("Etc/")));
        EXPECT_FALSE(city.timeZoneIdentifier.startsWith(QLatin1String("SystemV/")));
        EXPECT_TRUE(QTimeZone(city.timeZoneIdentifier.toUtf8()).isValid());
        EXPECT_TRUE(canonical.contains(city.timeZoneIdentifier.toUtf8()));
        EXPECT_EQ(city.label, WorldClockCatalog::label(city.timeZoneIdentifier));
        EXPECT_EQ(city.id(), city.timeZoneIdentifier);
    }
    // Backward-compatible aliases and bare names stay out; their current names are in.
    for (const char* alias : {"US/Eastern", "Asia/Calcutta", "America/Buenos_Aires", "Europe/Kiev",
                              "Asia/Saigon", "UTC", "GMT", "Etc/GMT+5", "Etc/UTC"}) {
        SCOPED_TRACE(alias);
        EXPECT_FALSE(find(all, alias));
    }
    for (const char* current : {"America/New_York", "Asia/Kolkata", "Europe/Kyiv",
                                "America/Argentina/Buenos_Aires", "Asia/Ho_Chi_Minh"}) {
        SCOPED_TRACE(current);
        EXPECT_TRUE(find(all, current));
    }
    EXPECT_EQ(find(all, "America/Argentina/Buenos_Aires")->label, QStringLiteral("Buenos Aires"));
    // The same list on every read.
    EXPECT_EQ(&WorldClockCatalog::all(), &all);
}

TEST(WorldClockCatalog, SortsByLabelCaseInsensitivelyKeepingThePlatformOrderOfEqualLabels)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QList<QByteArray> platform{"Europe/Zurich",
                                     "America/Louisville",
                                     "UTC",
                                     "Etc/GMT+5",
                                     "Asia/Tokyo",
                                     "Nowhere/Nothing",
                                     "America/Kentucky/Louisville",
                                     "Europe/Amsterdam"};
    const auto cities = WorldClockCatalog::build(platform, {}, us);
    QStringList ids;
    for (const auto& city : cities)
        ids.append(city.timeZoneIdentifier);
    EXPECT_EQ(ids,
              (QStringList{QStringLiteral("Europe/Amsterdam"), QStringLiteral("America/Louisville"),
                           QStringLiteral("America/Kentucky/Louisville"),
                           QStringLiteral("Asia/Tokyo"), QStringLiteral("Europe/Zurich")}));

    // Reversed platform order, reversed equal labels.
    const QList<QByteArray> reversed{"America/Kentucky/Louisville", "America/Louisville"};
    const auto again = WorldClockCatalog::build(reversed, {}, us);
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again.at(0).timeZoneIdentifier, QStringLiteral("America/Kentucky/Louisville"));

    // A canonical list filters the platform's.
    const auto filtered = WorldClockCatalog::build(platform, {"Asia/Tokyo", "Etc/GMT+5"}, us);
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_EQ(filtered.at(0),
              (WorldClockCity{QStringLiteral("Tokyo"), QStringLiteral("Asia/Tokyo")}));

    // `all()` sorts in the current locale, whatever the machine's is.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto& all = WorldClockCatalog::all();
    for (qsizetype i = 1; i < all.size(); ++i)
        EXPECT_LE(collator.compare(all.at(i - 1).label, all.at(i).label), 0) << i;
}

TEST(WorldClockCatalog, CanonicalZonesComeFromTheZoneTablesElseFromTzdataZones)
{
    QTemporaryDir tables;
    writeFile(tables.filePath(QStringLiteral("zone1970.tab")),
              "# comment\nJP\t+353916+1394441\tAsia/Tokyo\nXX\t+00+000\tEtc/Bogus\n");
    writeFile(tables.filePath(QStringLiteral("zone.tab")),
              "NL\t+5222+00454\tEurope/Amsterdam\n\nJP\t+353916+1394441\tAsia/Tokyo\tJapan\n");
    writeFile(tables.filePath(QStringLiteral("tzdata.zi")), "Z Europe/Ignored 0 - X\n");
    EXPECT_EQ(WorldClockCatalog::canonicalZoneIds(tables.path()),
              (QSet<QByteArray>{"Asia/Tokyo", "Europe/Amsterdam"}));

    QTemporaryDir compact;
    writeFile(compact.filePath(QStringLiteral("tzdata.zi")),
              "# version\nR d 1916 o - Jun 14 23s 1 S\nZ Europe/Berlin 0:53:28 - LMT 1893 Ap\n"
              "Z Etc/UTC 0 - UTC\nZ EST -5 - EST\nL Asia/Kolkata Asia/Calcutta\n"
              "Z Asia/Kolkata 5:53:28 - LMT 1854 Jun 28\n");
    EXPECT_EQ(WorldClockCatalog::canonicalZoneIds(compact.path()),
              (QSet<QByteArray>{"Europe/Berlin", "Asia/Kolkata"}));

    QTemporaryDir empty;
    EXPECT_TRUE(WorldClockCatalog::canonicalZoneIds(empty.path()).isEmpty());
}
