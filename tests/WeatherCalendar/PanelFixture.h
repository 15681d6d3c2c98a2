#pragma once

// A simulated platform with the computer in New York, US English and a fixed "now", for the
// weather-and-calendar panel's suites.

#include "Calendar/CalendarModel.h"
#include "Support/SimPlatform.h"
#include "WeatherCalendar/WeatherCalendarState.h"
#include "WeatherCalendar/WeatherCalendarStateHost.h"

#include <QLocale>
#include <QTimeZone>

class PanelFixture : public SimPlatformTest {
protected:
    void SetUp() override
    {
        SimPlatformTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        WeatherCalendarUserZone::install(std::make_shared<FixedWeatherCalendarUserZone>(newYork));
        setNow(at(QDate(2026, 3, 5), 10, 20, newYork));
    }
    void TearDown() override
    {
        WeatherCalendarUserZone::install(nullptr);
        QLocale::setDefault(QLocale::c());
        SimPlatformTest::TearDown();
    }

    void setNow(const QDateTime& now) { sim.clock->nowValue = now; }
    static QDateTime at(const QDate& day, int hour, int minute, const QTimeZone& zone)
    {
        return QDateTime(day, QTime(hour, minute), zone);
    }
    // A model on fixed events, with access.
    static void fill(CalendarModel& model, const QList<CalendarKit::CalendarEvent>& events)
    {
        model.setEventsForTesting(events,
                                  {{.id = "work",
                                    .name = "Work",
                                    .colorHex = "#1E90FF",
                                    .allowsContentModifications = true}},
                                  {});
        model.setAccessForTesting(true);
    }

    const QTimeZone newYork{"America/New_York"};
    const QTimeZone tokyo{"Asia/Tokyo"};
    const QTimeZone utc{"UTC"};
};
