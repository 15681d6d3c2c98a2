#pragma once

#include "Weather/WeatherCard.h"
#include "WeatherForecastKit/WeatherForecast.h"

#include <QTimeZone>

class QLabel;

// The summary of the day the user picked: its symbol, label, "Forecast", its description
// when it has one, the high in large type and the low below it.
class DayForecastSummaryCard final : public WeatherCard {
public:
    DayForecastSummaryCard(const WeatherForecastKit::DailyForecastDay& day,
                           WeatherForecastKit::TemperatureUnit unit, const QTimeZone& timeZone,
                           const QDateTime& now, QWidget* parent = nullptr);
    QStringList texts() const;

private:
    QList<QLabel*> labels_;
};
