#pragma once

#include "Weather/WeatherCard.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;

// One row per day: short weekday, symbol, low and high; the picked day highlighted (matched
// by its date alone); a click picks a day.
class DailyForecastList final : public WeatherCard {
public:
    DailyForecastList(const QList<WeatherForecastKit::DailyForecastDay>& days,
                      WeatherForecastKit::TemperatureUnit unit,
                      const std::optional<WeatherForecastKit::DailyForecastDay>& selectedDay,
                      const QTimeZone& timeZone,
                      std::function<void(const WeatherForecastKit::DailyForecastDay&)> onSelect,
                      QWidget* parent = nullptr);
    const QList<QAbstractButton*>& rowButtons() const { return buttons_; }
    // The index of the highlighted row, if any.
    std::optional<int> highlightedRow() const { return highlighted_; }

private:
    QList<QAbstractButton*> buttons_;
    std::optional<int> highlighted_;
};
