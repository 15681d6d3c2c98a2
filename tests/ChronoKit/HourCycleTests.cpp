#include "ChronoKit/HourCycle.h"

#include <gtest/gtest.h>

using ChronoKit::HourCycle;

namespace {

QString plainSpaces(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace

// Each locale's own habit, and a cycle the user chose over it, for the texts and for the Qt
// formats the editors use: 03:23 UTC is 03:23 in London, 04:23 in Berlin and 22:23 the evening
// before in New York.
TEST(HourCycle, TimesFollowTheLocaleUnlessTheUserChoseACycle)
{
    const QDateTime instant(QDate(2026, 1, 15), QTime(3, 23), QTimeZone::utc());
    struct Case {
        const char* locale;
        const char* zone;
        std::optional<HourCycle> chosen;
        HourCycle own;
        const char* format;
        const char* text;
    };
    const auto twelve = HourCycle::twelveHour;
    const auto twentyFour = HourCycle::twentyFourHour;
    const Case cases[] = {
        {"en_GB", "Europe/London", std::nullopt, twentyFour, "HH:mm", "03:23"},
        {"de_DE", "Europe/Berlin", std::nullopt, twentyFour, "HH:mm", "04:23"},
        {"en_US", "America/New_York", std::nullopt, twelve, "h:mm AP", "10:23 PM"},
        {"C", "UTC", std::nullopt, twentyFour, "HH:mm", "03:23"},
        {"en_US", "America/New_York", twentyFour, twelve, "HH:mm", "22:23"},
        {"en_GB", "Europe/London", twelve, twentyFour, "h:mm AP", "3:23 AM"},
        {"de_DE", "Europe/Berlin", twelve, twentyFour, "h:mm AP", "4:23 AM"},
        {"en_GB", "Europe/London", twentyFour, twentyFour, "HH:mm", "03:23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.chosen ? " chosen" : ""));
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(ChronoKit::hourCycle(locale), c.own);
        EXPECT_EQ(ChronoKit::hourMinuteFormat(c.chosen, locale), QString::fromLatin1(c.format));
        const QString text =
            ChronoKit::hourMinuteText(instant, QTimeZone(QByteArray(c.zone)), c.chosen, locale);
        EXPECT_EQ(plainSpaces(text).toUpper(), QString::fromLatin1(c.text));
    }
    EXPECT_EQ(ChronoKit::hourMinuteText(QDateTime(), QTimeZone::utc()), QString());
}
