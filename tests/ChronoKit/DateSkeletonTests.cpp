#include "ChronoKit/DateSkeleton.h"

#include <gtest/gtest.h>

namespace {

// ICU puts a narrow no-break space before the day period ("3\u202FPM"); compared as a space.
QString spaced(QString text)
{
    return text.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0x00A0), QLatin1Char(' '));
}

TEST(DateSkeleton, WritesTheLocalesOwnOrderWordsAndHourHabit)
{
    // 20:00 UTC on Wednesday 5 March 2025 is 15:00 in New York and 21:00 in Berlin.
    const QDateTime instant(QDate(2025, 3, 5), QTime(20, 0), Qt::UTC);
    const QTimeZone newYork("America/New_York");
    const QTimeZone berlin("Europe/Berlin");
    struct Case {
        const char* locale;
        QTimeZone zone;
        const char* skeleton;
        QString expected;
    };
    const Case cases[] = {
        {"en_US", newYork, ChronoKit::Skeleton::dayText, QStringLiteral("Wednesday, March 5")},
        {"de_DE", newYork, ChronoKit::Skeleton::dayText, QStringLiteral("Mittwoch, 5. März")},
        {"en_US", newYork, ChronoKit::Skeleton::hour, QStringLiteral("3 PM")},
        {"de_DE", newYork, ChronoKit::Skeleton::hour, QStringLiteral("15 Uhr")},
        {"en_US", newYork, ChronoKit::Skeleton::hourMinute, QStringLiteral("3:00 PM")},
        {"de_DE", berlin, ChronoKit::Skeleton::hourMinute, QStringLiteral("21:00")},
        {"en_US", berlin, ChronoKit::Skeleton::hourMinute24, QStringLiteral("21:00")},
        {"en_US", newYork, ChronoKit::Skeleton::shortWeekday, QStringLiteral("Wed")},
        {"de_DE", newYork, ChronoKit::Skeleton::shortWeekday, QStringLiteral("Mi")},
        // The zone decides the day: 20:00 UTC is already Thursday in Tokyo.
        {"en_US", QTimeZone("Asia/Tokyo"), ChronoKit::Skeleton::dayText,
         QStringLiteral("Thursday, March 6")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(QLatin1String(c.locale), QLatin1String(c.skeleton))
                         .toStdString());
        EXPECT_EQ(
            spaced(ChronoKit::format(instant, c.zone, c.skeleton, QLocale(QLatin1String(c.locale))))
                .toStdString(),
            c.expected.toStdString());
    }
}

TEST(DateSkeleton, InvalidInstantGivesNoText)
{
    EXPECT_TRUE(ChronoKit::format(QDateTime(), QTimeZone::utc(), ChronoKit::Skeleton::hour,
                                  QLocale(QStringLiteral("en_US")))
                    .isEmpty());
}

} // namespace
