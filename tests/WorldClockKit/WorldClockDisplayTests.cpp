#include "WorldClockKit/WorldClockCityRules.h"
#include "WorldClockKit/WorldClockDisplay.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace WorldClockKit;

namespace {

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
const QLocale british(QLocale::English, QLocale::UnitedKingdom);

QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

WorldClockZone zone(const char* identifier)
{
    return {QString::fromLatin1(identifier), QString::fromLatin1(identifier)};
}

QTimeZone tz(const char* identifier)
{
    return QTimeZone(QByteArray(identifier));
}

// Locale data may separate a day period with a no-break space; the tests read them as spaces.
QString plainSpaces(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace

TEST(WorldClockDisplay, TimeOfAZoneAtFixedInstants)
{
    struct Case {
        const char* zone;
        QDateTime instant;
        const char* twelveHour;
        const char* twentyFourHour;
    };
    const QDateTime january = utc(2024, 1, 15, 14, 5);
    const Case cases[] = {
        {"UTC", january, "2:05 PM", "14:05"},
        {"Europe/Berlin", january, "3:05 PM", "15:05"},
        {"America/New_York", january, "9:05 AM", "09:05"},
        {"Asia/Kolkata", january, "7:35 PM", "19:35"},                        // +5:30
        {"Asia/Kathmandu", january, "7:50 PM", "19:50"},                      // +5:45
        {"America/St_Johns", january, "10:35 AM", "10:35"},                   // -3:30
        {"Australia/Adelaide", january, "12:35 AM", "00:35"},                 // +10:30, summer time
        {"Australia/Adelaide", utc(2024, 7, 15, 14, 5), "11:35 PM", "23:35"}, // +9:30
        // Both sides of the change in New York (2024-03-10 02:00 local) and Berlin
        // (2024-03-31 02:00 local).
        {"America/New_York", utc(2024, 3, 10, 6, 59), "1:59 AM", "01:59"},
        {"America/New_York", utc(2024, 3, 10, 7, 0), "3:00 AM", "03:00"},
        {"Europe/Berlin", utc(2024, 3, 31, 0, 59), "1:59 AM", "01:59"},
        {"Europe/Berlin", utc(2024, 3, 31, 1, 0), "3:00 AM", "03:00"},
        {"Europe/Berlin", utc(2024, 10, 27, 0, 30), "2:30 AM", "02:30"},
        {"Europe/Berlin", utc(2024, 10, 27, 1, 30), "2:30 AM", "02:30"},
        {"Nowhere/Nothing", january, "--:--", "--:--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.instant.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(plainSpaces(WorldClockDisplay::time(zone(c.zone), c.instant, false, us)),
                  QString::fromUtf8(c.twelveHour));
        const QString h24 = WorldClockDisplay::time(zone(c.zone), c.instant, true, us);
        EXPECT_EQ(h24, QString::fromUtf8(c.twentyFourHour));
        EXPECT_FALSE(h24.contains(QLatin1String("am"), Qt::CaseInsensitive));
        EXPECT_FALSE(h24.contains(QLatin1String("pm"), Qt::CaseInsensitive));
    }
    // In a locale that counts to 23 the switch off leaves the clock in that habit.
    for (const QLocale& locale : {german, british, QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        EXPECT_EQ(WorldClockDisplay::time(zone("Europe/Berlin"), january, false, locale),
                  QStringLiteral("15:05"));
        EXPECT_EQ(WorldClockDisplay::time(zone("Europe/Berlin"), january, true, locale),
                  QStringLiteral("15:05"));
    }
}

TEST(WorldClockDisplay, DateOfAZone)
{
    struct Case {
        const char* zone;
        QDateTime instant;
        const char* text;
    };
    const Case cases[] = {
        {"UTC", utc(2026, 3, 3, 12, 0), "Tue, Mar 3"},
        {"Pacific/Kiritimati", utc(2024, 1, 15, 14, 5), "Tue, Jan 16"}, // +14
        {"Pacific/Pago_Pago", utc(2024, 1, 15, 5, 0), "Sun, Jan 14"},   // -11
        {"Asia/Kolkata", utc(2024, 1, 15, 18, 29), "Mon, Jan 15"},
        {"Asia/Kolkata", utc(2024, 1, 15, 18, 30), "Tue, Jan 16"},
        {"Nowhere/Nothing", utc(2024, 1, 15, 18, 30), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        EXPECT_EQ(WorldClockDisplay::date(zone(c.zone), c.instant, us), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(WorldClockDisplay::dateFormat(us), QStringLiteral("ddd, MMM d"));
    EXPECT_FALSE(WorldClockDisplay::dateFormat(german).contains(QLatin1Char('y')));
}

TEST(WorldClockDisplay, DayOffsetText)
{
    struct Case {
        const char* what;
        const char* zone;
        const char* local;
        QDateTime instant;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"same day", "Europe/Berlin", "Europe/London", utc(2024, 1, 15, 12, 0), std::nullopt},
        {"Los Angeles afternoon", "Pacific/Auckland", "America/Los_Angeles",
         utc(2024, 1, 15, 23, 0), QStringLiteral("Tomorrow")},
        {"Auckland afternoon", "America/Los_Angeles", "Pacific/Auckland", utc(2024, 1, 16, 2, 0),
         QStringLiteral("Yesterday")},
        {"26 hours apart near midnight", "Pacific/Kiritimati", "Etc/GMT+12",
         utc(2024, 1, 15, 11, 30), std::nullopt},
        {"India just past midnight", "Asia/Kolkata", "UTC", utc(2024, 1, 15, 18, 30),
         QStringLiteral("Tomorrow")},
        {"India just before midnight", "Asia/Kolkata", "UTC", utc(2024, 1, 15, 18, 29),
         std::nullopt},
        {"unknown zone", "Nowhere/Nothing", "UTC", utc(2024, 1, 15, 12, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WorldClockDisplay::dayOffsetText(zone(c.zone), c.instant, tz(c.local)), c.text);
    }
}

TEST(WorldClockDisplay, OffsetText)
{
    struct Case {
        const char* zone;
        const char* local;
        QDateTime instant;
        const char* text;
    };
    const QDateTime january = utc(2024, 1, 15, 12, 0);
    const Case cases[] = {
        {"UTC", "UTC", january, "Same time as you"},
        {"Europe/Paris", "Europe/Berlin", january, "Same time as you"},
        {"Asia/Kolkata", "UTC", january, "+5h 30m"},
        {"Asia/Kathmandu", "UTC", january, "+5h 45m"},
        {"Asia/Tokyo", "UTC", january, "+9h"},
        {"America/St_Johns", "UTC", january, "-3h 30m"},
        {"Asia/Karachi", "Asia/Kolkata", january, "-0h 30m"},
        {"Asia/Dhaka", "Asia/Kolkata", january, "+0h 30m"},
        {"UTC", "Asia/Kolkata", january, "-5h 30m"},
        // New York on both sides of its change, seen from UTC and from Berlin (which changes
        // three weeks later).
        {"America/New_York", "UTC", utc(2024, 3, 10, 6, 59), "-5h"},
        {"America/New_York", "UTC", utc(2024, 3, 10, 7, 0), "-4h"},
        {"America/New_York", "Europe/Berlin", utc(2024, 3, 1, 12, 0), "-6h"},
        {"America/New_York", "Europe/Berlin", utc(2024, 3, 20, 12, 0), "-5h"},
        {"America/New_York", "Europe/Berlin", utc(2024, 4, 5, 12, 0), "-6h"},
        {"Australia/Adelaide", "Europe/Berlin", january, "+9h 30m"},
        {"Australia/Adelaide", "Europe/Berlin", utc(2024, 7, 15, 12, 0), "+7h 30m"},
        {"Nowhere/Nothing", "UTC", january, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " from " + c.local);
        EXPECT_EQ(WorldClockDisplay::offsetText(zone(c.zone), c.instant, tz(c.local)),
                  QString::fromUtf8(c.text));
    }
}

TEST(WorldClockDisplay, TimeAndDateFormatsPerLocale)
{
    struct Case {
        QLocale locale;
        bool uses24;
        const char* format;
    };
    const Case cases[] = {
        {us, false, "h:mm AP"},
        {us, true, "HH:mm"},
        {german, false, "HH:mm"},
        {german, true, "HH:mm"},
        {british, false, "HH:mm"},
        {QLocale::c(), false, "HH:mm"},
        {QLocale::c(), true, "HH:mm"},
        {QLocale(QLocale::Korean, QLocale::SouthKorea), true, "HH:mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString() + (c.uses24 ? " 24" : " 12"));
        EXPECT_EQ(WorldClockDisplay::timeFormat(c.locale, c.uses24), QString::fromUtf8(c.format));
    }
}

TEST(WorldClockCityRules, IsAlreadyShown)
{
    const QList<WorldClockZone> zones{
        {QStringLiteral("Europe/Paris"), QStringLiteral("Paris")},
        {QStringLiteral("Asia/Tokyo"), QStringLiteral("Tokyo"), 10.001, 20.0},
        {QStringLiteral("Africa/Accra"), QStringLiteral("Null Island"), -0.001, 0.0},
    };
    struct Case {
        const char* what;
        const char* identifier;
        const char* name;
        double latitude;
        double longitude;
        bool shown;
    };
    const Case cases[] = {
        {"same name, other case", "Europe/Paris", "paris", 0, 0, true},
        {"diacritics ignored", "Europe/Paris", "Pàris", 0, 0, true},
        {"other identifier", "Europe/Berlin", "Paris", 0, 0, false},
        {"other name in the same zone", "Europe/Paris", "Lyon", 45.76, 4.84, false},
        {"same place to two decimals", "Asia/Tokyo", "Somewhere", 10.004, 20.0, true},
        {"other place", "Asia/Tokyo", "Tokyo", 10.01, 20.0, false},
        {"-0.00 is not 0.00", "Africa/Accra", "Null Island", 0.001, 0.0, false},
        {"-0.00 matches -0.00", "Africa/Accra", "X", -0.002, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WorldClockCityRules::isAlreadyShown(QString::fromUtf8(c.identifier),
                                                      QString::fromUtf8(c.name), c.latitude,
                                                      c.longitude, zones),
                  c.shown);
    }
    EXPECT_FALSE(WorldClockCityRules::isAlreadyShown(QStringLiteral("Europe/Paris"),
                                                     QStringLiteral("Paris"), 0, 0, {}));
}

TEST(WorldClockCityRules, LabelForANewClock)
{
    const QList<WorldClockZone> london{{QStringLiteral("Europe/London"), QStringLiteral("London")}};
    const QList<WorldClockZone> londonEngland{
        {QStringLiteral("Europe/London"), QStringLiteral("London, England")}};
    const QList<WorldClockZone> springfield{
        {QStringLiteral("America/Chicago"), QStringLiteral("Springfield")}};
    struct Case {
        const char* what;
        const char* name;
        const char* detail;
        QList<WorldClockZone> existing;
        const char* label;
    };
    const Case cases[] = {
        {"clash", "London", "Ontario, Canada", london, "London, Ontario"},
        {"prefix clash", "London", "Ontario, Canada", londonEngland, "London, Ontario"},
        {"case and accents", "lóndon", "Ontario, Canada", london, "lóndon, Ontario"},
        {"empty detail", "London", "", london, "London"},
        {"blank first piece", "London", " , x", london, "London"},
        {"tabs trimmed", "London", "\tOntario \t, Canada", london, "London, Ontario"},
        {"no clash", "London", "Ontario, Canada", springfield, "London"},
        {"Springfield", "Springfield", "Illinois, United States", springfield,
         "Springfield, Illinois"},
        {"empty list", "London", "Ontario", {}, "London"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WorldClockCityRules::label(QString::fromUtf8(c.name), QString::fromUtf8(c.detail),
                                             c.existing),
                  QString::fromUtf8(c.label));
    }
}

TEST(WorldClockCityRules, TimeZoneDescription)
{
    struct Case {
        const char* identifier;
        QDateTime instant;
        std::optional<QString> text;
    };
    const QString dot = QStringLiteral(" \u00B7 ");
    const QDateTime january = utc(2024, 1, 15, 12, 0);
    const QDateTime july = utc(2024, 7, 15, 12, 0);
    const Case cases[] = {
        {"Asia/Kolkata", january, QStringLiteral("India Standard Time") + dot + "GMT+5:30"},
        {"Asia/Kathmandu", january, QStringLiteral("Nepal Time") + dot + "GMT+5:45"},
        {"America/St_Johns", january,
         QStringLiteral("Newfoundland Standard Time") + dot + "GMT-3:30"},
        {"Asia/Tokyo", january, QStringLiteral("Japan Standard Time") + dot + "GMT+9"},
        {"Africa/Abidjan", january, QStringLiteral("Greenwich Mean Time") + dot + "GMT+0"},
        // The name of a fixed-offset zone begins with "GMT": the offset alone.
        {"Etc/GMT+5", january, QStringLiteral("GMT-5")},
        {"Nowhere/Nothing", january, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(WorldClockCityRules::timeZoneDescription(QString::fromUtf8(c.identifier),
                                                           c.instant, us),
                  c.text);
    }
}

// Summer time is named while it applies, in every language, with the offset of that instant.
TEST(WorldClockCityRules, TimeZoneDescriptionNamesTheTimeInForce)
{
    struct Case {
        const char* locale;
        const char* identifier;
        int month;
        const char* text;
    };
    const Case cases[] = {
        {"en_US", "Europe/Berlin", 1, "Central European Standard Time · GMT+1"},
        {"en_US", "Europe/Berlin", 7, "Central European Summer Time · GMT+2"},
        {"en_US", "Europe/London", 1, "Greenwich Mean Time · GMT+0"},
        {"en_US", "Europe/London", 7, "British Summer Time · GMT+1"},
        {"en_US", "America/Los_Angeles", 1, "Pacific Standard Time · GMT-8"},
        {"en_US", "America/Los_Angeles", 7, "Pacific Daylight Time · GMT-7"},
        {"en_US", "Australia/Sydney", 1, "Australian Eastern Daylight Time · GMT+11"},
        {"en_US", "Australia/Sydney", 7, "Australian Eastern Standard Time · GMT+10"},
        {"de_DE", "Europe/Berlin", 1, "Mitteleuropäische Normalzeit · GMT+1"},
        {"de_DE", "Europe/Berlin", 7, "Mitteleuropäische Sommerzeit · GMT+2"},
        {"de_DE", "Europe/London", 1, "Mittlere Greenwich-Zeit · GMT+0"},
        {"de_DE", "Europe/London", 7, "Britische Sommerzeit · GMT+1"},
        {"de_DE", "America/Los_Angeles", 1, "Nordamerikanische Westküsten-Normalzeit · GMT-8"},
        {"de_DE", "America/Los_Angeles", 7, "Nordamerikanische Westküsten-Sommerzeit · GMT-7"},
        {"de_DE", "Australia/Sydney", 1, "Ostaustralische Sommerzeit · GMT+11"},
        {"de_DE", "Australia/Sydney", 7, "Ostaustralische Normalzeit · GMT+10"},
        {"fr_FR", "Europe/Berlin", 1, "heure normale d’Europe centrale · GMT+1"},
        {"fr_FR", "Europe/Berlin", 7, "heure d’été d’Europe centrale · GMT+2"},
        {"fr_FR", "Europe/London", 1, "heure moyenne de Greenwich · GMT+0"},
        {"fr_FR", "Europe/London", 7, "heure d’été britannique · GMT+1"},
        {"fr_FR", "America/Los_Angeles", 1, "heure normale du Pacifique nord-américain · GMT-8"},
        {"fr_FR", "America/Los_Angeles", 7, "heure d’été du Pacifique nord-américain · GMT-7"},
        {"fr_FR", "Australia/Sydney", 1, "heure d’été de l’Est de l’Australie · GMT+11"},
        {"fr_FR", "Australia/Sydney", 7, "heure normale de l’Est de l’Australie · GMT+10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ' ' + c.identifier + ' ' + std::to_string(c.month));
        const QDateTime instant = utc(2024, c.month, 15, 12, 0);
        EXPECT_EQ(WorldClockCityRules::timeZoneDescription(QString::fromUtf8(c.identifier), instant,
                                                           QLocale(QString::fromLatin1(c.locale))),
                  QString::fromUtf8(c.text));
    }
}

TEST(WorldClockDisplay, WaitsUntilTheMinuteTurns)
{
    struct Case {
        qint64 msecsSinceEpoch;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {0, 60'000, "on the turn: a whole minute, never zero"},
        {1, 59'999, "just past the turn"},
        {59'999, 1, "just before the turn"},
        {1'718'450'130'250, 29'750, "11:15:30.250 UTC"},
        {-1, 1, "before 1970, where the remainder is negative"},
        {-59'999, 59'999, "before 1970, just past a turn"},
        {-60'000, 60'000, "before 1970, on a turn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WorldClockDisplay::millisecondsToNextMinute(
                      QDateTime::fromMSecsSinceEpoch(c.msecsSinceEpoch, QTimeZone::utc())),
                  c.expected);
    }
}
