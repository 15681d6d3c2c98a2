#include "WeatherForecastKit/WeatherDayFormatting.h"
#include "WeatherForecastKit/WeatherSamples.h"

#include <gtest/gtest.h>

using namespace WeatherForecastKit;
using WeatherDayFormatting::HourlyRow;

namespace {

class WeatherDayFormattingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = QLocale();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { QLocale::setDefault(previous_); }

    // Wednesday 5 March 2025 in Lisbon (UTC+0 then).
    const QTimeZone zone{"Europe/Lisbon"};
    QDateTime at(int day, int hour, int minute = 0) const
    {
        return QDateTime(QDate(2025, 3, day), QTime(hour, minute), zone);
    }
    // Every hour from 00:00 on the 5th to 23:00 on the 7th.
    QList<HourlyForecastHour> threeDays() const
    {
        QList<HourlyForecastHour> list;
        for (int h = 0; h < 72; ++h)
            list.append({referenceDate(at(5, 0).addSecs(h * 3600)), double(h), 0,
                         QStringLiteral("cloud"), QStringLiteral("Cloudy"), 0, 0});
        return list;
    }
    static QStringList clock(const QList<HourlyForecastHour>& hours, const QTimeZone& z)
    {
        QStringList out;
        for (const auto& h : hours)
            out << dateTime(h.date).toTimeZone(z).toString(QStringLiteral("d HH"));
        return out;
    }

private:
    QLocale previous_;
};

TEST_F(WeatherDayFormattingTest, HoursFromNowFollowTheEveningRule)
{
    struct Case {
        int hour, minute;
        QString first, last;
        qsizetype count;
    };
    const Case cases[] = {
        {14, 35, QStringLiteral("5 14"), QStringLiteral("5 23"), 10},
        {17, 59, QStringLiteral("5 17"), QStringLiteral("5 23"), 7},
        {18, 0, QStringLiteral("5 18"), QStringLiteral("6 06"), 6 + 7},
        {20, 30, QStringLiteral("5 20"), QStringLiteral("6 06"), 4 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hour * 100 + c.minute);
        const QStringList got = clock(
            WeatherDayFormatting::hoursFromNow(threeDays(), zone, at(5, c.hour, c.minute)), zone);
        ASSERT_EQ(got.size(), c.count);
        EXPECT_EQ(got.first(), c.first);
        EXPECT_EQ(got.last(), c.last);
        EXPECT_FALSE(got.contains(QStringLiteral("7 00"))); // never the day after tomorrow
    }
}

TEST_F(WeatherDayFormattingTest, RowsForTheEveningHaveOneTomorrowHeading)
{
    const auto rows = WeatherDayFormatting::rowsForToday(threeDays(), zone, at(5, 20, 30));
    ASSERT_EQ(rows.size(), 4 + 1 + 7);
    EXPECT_EQ(rows[0].kind, HourlyRow::Kind::hour);
    const HourlyRow& heading = rows[4];
    ASSERT_EQ(heading.kind, HourlyRow::Kind::daySeparator);
    EXPECT_EQ(heading.label, QStringLiteral("Tomorrow — Thursday, March 6"));
    EXPECT_EQ(heading.day, referenceDate(at(6, 0)));
    EXPECT_NE(heading.id(), HourlyRow::makeHour(rows[5].hour).id());
    EXPECT_EQ(heading.id().left(10), QStringLiteral("separator-"));

    // No hour of today left: tomorrow's first hour opens the list without a heading.
    QList<HourlyForecastHour> tomorrowOnly = threeDays().mid(24, 24);
    const auto early = WeatherDayFormatting::rowsForToday(tomorrowOnly, zone, at(5, 21));
    ASSERT_FALSE(early.isEmpty());
    EXPECT_EQ(early[0].kind, HourlyRow::Kind::hour);
    EXPECT_EQ(early.size(), 7);
}

TEST_F(WeatherDayFormattingTest, CurrentHourIsReadInTheForecastZone)
{
    // 17:30 in Lisbon is 01:30 of the next day in Shanghai (eight hours ahead).
    const QTimeZone shanghai("Asia/Shanghai");
    QList<HourlyForecastHour> hours;
    for (int h = 0; h < 48; ++h)
        hours.append(
            {referenceDate(QDateTime(QDate(2025, 3, 5), QTime(0, 0), shanghai).addSecs(h * 3600)),
             0, 0, QString(), QString(), 0, 0});
    const auto got = WeatherDayFormatting::hoursFromNow(hours, shanghai, at(5, 17, 30));
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(clock(got, shanghai).first(), QStringLiteral("6 01"));
}

TEST_F(WeatherDayFormattingTest, HoursOfADayAreSortedAndLabelsMarkTodayAndTomorrow)
{
    QList<HourlyForecastHour> shuffled = threeDays().mid(24, 3);
    std::reverse(shuffled.begin(), shuffled.end());
    EXPECT_EQ(
        clock(WeatherDayFormatting::hours(referenceDate(at(6, 12)), shuffled, zone), zone),
        (QStringList{QStringLiteral("6 00"), QStringLiteral("6 01"), QStringLiteral("6 02")}));
    EXPECT_TRUE(WeatherDayFormatting::hours(referenceDate(at(9, 12)), shuffled, zone).isEmpty());

    const QDateTime now = at(5, 10);
    EXPECT_EQ(WeatherDayFormatting::prominentLabel(referenceDate(at(5, 22)), zone, now),
              QStringLiteral("Today · Wednesday, March 5"));
    EXPECT_EQ(WeatherDayFormatting::prominentLabel(referenceDate(at(6, 1)), zone, now),
              QStringLiteral("Tomorrow · Thursday, March 6"));
    EXPECT_EQ(WeatherDayFormatting::prominentLabel(referenceDate(at(4, 12)), zone, now),
              QStringLiteral("Tuesday, March 4"));
    EXPECT_EQ(WeatherDayFormatting::label(referenceDate(at(6, 1)), zone, now),
              QStringLiteral("Tomorrow"));
    EXPECT_EQ(WeatherDayFormatting::label(referenceDate(at(8, 1)), zone, now),
              QStringLiteral("Saturday, March 8"));
    EXPECT_EQ(WeatherDayFormatting::shortWeekday(referenceDate(at(5, 1)), zone),
              QStringLiteral("Wed"));
}

TEST_F(WeatherDayFormattingTest, RowIdsAreTheShortestReadBackText)
{
    HourlyForecastHour hour;
    hour.date = 60;
    EXPECT_EQ(HourlyRow::makeHour(hour).id(), QStringLiteral("hour-60.0"));
    hour.date = 1.5;
    EXPECT_EQ(HourlyRow::makeHour(hour).id(), QStringLiteral("hour-1.5"));
    EXPECT_EQ(HourlyRow::makeSeparator(QString(), 762912000).id(),
              QStringLiteral("separator-762912000.0"));
    EXPECT_EQ(WeatherDayFormatting::shortestText(0.1), QStringLiteral("0.1"));
}

TEST_F(WeatherDayFormattingTest, IconTextsCarryTheTemperature)
{
    EXPECT_FALSE(WeatherIconText::menuBarTitle(std::nullopt, TemperatureUnit::celsius));
    WeatherSnapshot snapshot;
    snapshot.temperatureCelsius = 21.5;
    snapshot.locationName = QStringLiteral("Lisbon");
    EXPECT_EQ(WeatherIconText::menuBarTitle(snapshot, TemperatureUnit::celsius),
              QStringLiteral(" 22°"));
    const auto row = WeatherIconText::listRowText(snapshot, TemperatureUnit::fahrenheit,
                                                  QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->endsWith(QStringLiteral("  71°  Lisbon")));
}

TEST_F(WeatherDayFormattingTest, SamplesFollowTheCycleAndTheDayCurve)
{
    struct Case {
        QDateTime now;
        QString today, tomorrow;
    };
    const Case cases[] = {
        {QDateTime(QDate(2025, 1, 1), QTime(9, 0), zone), QStringLiteral("Partly Cloudy"),
         QStringLiteral("Drizzle")},
        {QDateTime(QDate(2025, 1, 10), QTime(9, 0), zone), QStringLiteral("Sunny"),
         QStringLiteral("Partly Cloudy")},
    };
    for (const Case& c : cases) {
        const auto sample = WeatherSamples::forecast(QStringLiteral("Lisbon"), zone, c.now);
        ASSERT_EQ(sample.daily.size(), 10);
        ASSERT_EQ(sample.hourly.size(), 48);
        EXPECT_EQ(sample.daily[0].conditionDescription, c.today);
        EXPECT_EQ(sample.daily[1].conditionDescription, c.tomorrow);
        EXPECT_EQ(sample.daily[0].date, referenceDate(c.now.date().startOfDay(zone)));
    }
    // The 10th: a 17/8 day; 09:00 is 12 °C (12.5 truncated), feels 11.
    const auto sunny = WeatherSamples::forecast(QStringLiteral("Lisbon"), zone,
                                                QDateTime(QDate(2025, 1, 10), QTime(9, 20), zone));
    EXPECT_EQ(sunny.hourly[0].temperatureCelsius, 12);
    EXPECT_EQ(sunny.hourly[0].feelsLikeCelsius, 11);
    EXPECT_EQ(sunny.hourly[0].date,
              referenceDate(QDateTime(QDate(2025, 1, 10), QTime(9, 0), zone)));
    EXPECT_EQ(sunny.snapshot.locationName, QStringLiteral("Lisbon · sample forecast"));
    EXPECT_EQ(sunny.snapshot.humidityFraction, 0.68);
    // At 21:00 of a sunny day the night symbol shows; rain hours carry 0.8 mm day and night.
    const auto night = WeatherSamples::forecast(QStringLiteral("X"), zone,
                                                QDateTime(QDate(2025, 1, 10), QTime(21, 0), zone));
    EXPECT_EQ(night.snapshot.symbolName, QStringLiteral("moon.stars"));
    const auto rainy = WeatherSamples::forecast(QStringLiteral("X"), zone,
                                                QDateTime(QDate(2025, 1, 3), QTime(22, 0), zone));
    EXPECT_EQ(rainy.daily[0].symbolName, QStringLiteral("cloud.rain"));
    EXPECT_EQ(rainy.hourly[0].precipitationAmountMillimeters, 0.8);
    EXPECT_EQ(rainy.hourly[0].symbolName, QStringLiteral("cloud.rain"));
}

} // namespace
