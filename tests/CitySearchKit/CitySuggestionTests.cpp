#include "CitySearchKit/CitySuggestion.h"

#include "Support/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace CitySearchKit;

TEST(CitySuggestion, TakesNameAndDetailFromTheCompletion)
{
    struct Case {
        const char* title;
        const char* subtitle;
        const char* name;
        const char* detail;
        const char* fullName;
    };
    const Case cases[] = {
        {"Paris, Île-de-France", "France", "Paris", "Île-de-France, France",
         "Paris, Île-de-France, France"},
        {"Springfield", "Illinois, United States", "Springfield", "Illinois, United States",
         "Springfield, Illinois, United States"},
        {"Portland", "", "Portland", "", "Portland"},
        {", Lyon", "", "Lyon", "", "Lyon"},
        {"A, B, C", "", "A", "B, C", "A, B, C"},
        {"", "France", "", "France", ", France"},
        {",,", "", ",,", "", ",,"},
        {"\tTirana ,  Tirana County ", " Albania\t", "Tirana", "Tirana County, Albania",
         "Tirana, Tirana County, Albania"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto s =
            CitySuggestion::make(QString::fromUtf8(c.title), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(s.name, QString::fromUtf8(c.name));
        EXPECT_EQ(s.detail, QString::fromUtf8(c.detail));
        EXPECT_EQ(s.fullName(), QString::fromUtf8(c.fullName));
        EXPECT_EQ(s.title, QString::fromUtf8(c.title)) << "kept untrimmed";
        EXPECT_EQ(s.id(), QString::fromUtf8(c.title) + QChar(0x1F) + QString::fromUtf8(c.subtitle));
    }
}

TEST(CitySuggestion, DropsLaterRepeatsOfAFullNameInAnyCase)
{
    const QList<CitySuggestion> list{
        CitySuggestion::make("Paris", "France"), CitySuggestion::make("Paris", "Texas"),
        CitySuggestion::make("PARIS", "FRANCE"), CitySuggestion::make("Paris, France", "")};
    const auto kept = CitySuggestion::deduplicated(list);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].subtitle, QStringLiteral("France"));
    EXPECT_EQ(kept[1].subtitle, QStringLiteral("Texas"));
}

TEST(ResolvedCity, ReadsAndWritesItsJson)
{
    const ResolvedCity tokyo("Tokyo", "Tokyo, Japan", 35.68, 139.69, QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(ResolvedCity::fromJson(tokyo.toJson()), tokyo);
    EXPECT_TRUE(tokyo.timeZone().has_value());

    const auto parse = [](const char* json) {
        return ResolvedCity::fromJson(QJsonDocument::fromJson(json).object());
    };
    const auto noZone = parse(R"({"name":"A","displayName":"A, B","latitude":1,"longitude":2})");
    ASSERT_TRUE(noZone);
    EXPECT_FALSE(noZone->timeZoneIdentifier);
    EXPECT_FALSE(noZone->toJson().contains(QStringLiteral("timeZoneIdentifier")));
    EXPECT_TRUE(parse(R"({"name":"A","displayName":"A","latitude":1,"longitude":2,)"
                      R"("timeZoneIdentifier":null})"));
    EXPECT_FALSE(parse(R"({"name":"A","displayName":"A","latitude":1})"));
    EXPECT_FALSE(parse(R"({"name":"A","displayName":"A","latitude":"1","longitude":2})"));
    EXPECT_FALSE(parse(R"({"name":"A","displayName":"A","latitude":1,"longitude":2,)"
                       R"("timeZoneIdentifier":3})"));
    EXPECT_FALSE(ResolvedCity("X", "X", 0, 0, QStringLiteral("Mars/Olympus")).timeZone());
}
