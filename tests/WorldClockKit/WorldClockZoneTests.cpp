#include "WorldClockKit/WorldClockZone.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace WorldClockKit;

namespace {

std::optional<WorldClockZone> decode(const char* json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json));
    return WorldClockZone::fromJson(document.object());
}

} // namespace

TEST(WorldClockZone, IdAddsCoordinatesOnlyWhenBothArePresent)
{
    struct Case {
        const char* what;
        WorldClockZone zone;
        const char* id;
    };
    const Case cases[] = {
        {"no coordinates",
         {QStringLiteral("Europe/Paris"), QStringLiteral("Paris")},
         "Europe/Paris"},
        {"latitude only",
         {QStringLiteral("Europe/Paris"), QStringLiteral("Paris"), 48.8566},
         "Europe/Paris"},
        {"longitude only",
         {QStringLiteral("Europe/Paris"), QStringLiteral("Paris"), {}, 2.3522},
         "Europe/Paris"},
        {"both",
         {QStringLiteral("Europe/Paris"), QStringLiteral("Paris"), 48.8566, 2.3522},
         "Europe/Paris|48.86,2.35"},
        {"Tokyo",
         {QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo"), 35.6762, 139.6503},
         "Asia/Tokyo|35.68,139.65"},
        {"negative zero",
         {QStringLiteral("Africa/Accra"), QStringLiteral("X"), -0.001, 0.001},
         "Africa/Accra|-0.00,0.00"},
        {"southern",
         {QStringLiteral("America/Santiago"), QStringLiteral("S"), -33.45, -70.6667},
         "America/Santiago|-33.45,-70.67"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.zone.id(), QString::fromUtf8(c.id));
    }
}

TEST(WorldClockZone, DecodingRules)
{
    struct Case {
        const char* json;
        bool decodes;
    };
    const Case cases[] = {
        {R"({"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"})", true},
        {R"({"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo","latitude":null,"detail":null})",
         true},
        {R"({"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo","extra":[1,2]})", true},
        {R"({"timeZoneIdentifier":"Asia/Tokyo"})", false},
        {R"({"label":"Tokyo"})", false},
        {R"({"timeZoneIdentifier":"Asia/Tokyo","label":3})", false},
        {R"({"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo","latitude":"35"})", false},
        {R"({"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo","detail":5})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(decode(c.json).has_value(), c.decodes);
    }

    const auto earliest = decode(R"({"timeZoneIdentifier":"Asia/Tokyo","label":"Tokyo"})");
    ASSERT_TRUE(earliest);
    EXPECT_EQ(*earliest, (WorldClockZone{QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo")}));
    EXPECT_FALSE(WorldClockZone::fromJson(QJsonValue(QStringLiteral("Tokyo"))));
}

TEST(WorldClockZone, WritesOnlyThePresentFieldsAndRoundTrips)
{
    const WorldClockZone plain{QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo")};
    EXPECT_EQ(plain.toJson().keys(),
              (QStringList{QStringLiteral("label"), QStringLiteral("timeZoneIdentifier")}));

    const WorldClockZone searched{QStringLiteral("America/Chicago"), QStringLiteral("Springfield"),
                                  39.7817, -89.6501, QStringLiteral("Illinois, United States")};
    EXPECT_EQ(searched.toJson().size(), 5);
    EXPECT_EQ(WorldClockZone::fromJson(searched.toJson()), searched);

    const QList<WorldClockZone> list{plain, searched};
    EXPECT_EQ(WorldClockZone::listFromJson(WorldClockZone::toJson(list)), list);

    QJsonArray broken = WorldClockZone::toJson(list);
    broken.append(QJsonObject{{QStringLiteral("label"), QStringLiteral("No zone")}});
    EXPECT_FALSE(WorldClockZone::listFromJson(broken));
}

TEST(WorldClockZone, EqualityComparesAllFiveFields)
{
    const WorldClockZone a{QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo")};
    WorldClockZone b = a;
    EXPECT_EQ(a, b);
    b.detail = QString();
    EXPECT_NE(a, b);
    b = a;
    b.latitude = 1;
    EXPECT_NE(a, b);
    b = a;
    b.label = QStringLiteral("tokyo");
    EXPECT_NE(a, b);
}
