#pragma once

#include "Weather/WeatherCard.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"

#include <QWidget>

#include <optional>

class QLabel;

// One hour: its time and temperature, its symbol, condition, feels-like and, when rain may
// fall, the chance with a drop; below, the expected amount above 0.05 mm.
class HourlyForecastRow final : public QWidget {
public:
    HourlyForecastRow(const WeatherForecastKit::HourlyForecastHour& hour,
                      WeatherForecastKit::TemperatureUnit unit, const QTimeZone& timeZone,
                      QWidget* parent = nullptr);
    QStringList texts() const;

    // "13%" for 0.125; none for no chance.
    static std::optional<QString> chanceText(double chance);
    // "0.1 mm expected" above 0.05 mm; none otherwise.
    static std::optional<QString> amountText(double millimetres);

private:
    QList<QLabel*> labels_;
};

// The rows of the hourly list with a divider between each, day headings by their label; or
// "No hourly forecast available for this day." for no rows.
class HourlyForecastList final : public WeatherCard {
public:
    HourlyForecastList(const QList<WeatherForecastKit::WeatherDayFormatting::HourlyRow>& rows,
                       WeatherForecastKit::TemperatureUnit unit, const QTimeZone& timeZone,
                       QWidget* parent = nullptr);
    int dividerCount() const { return dividers_; }
    const QList<QWidget*>& rowWidgets() const { return rows_; }
    bool isEmptyMessage() const { return empty_; }

private:
    QList<QWidget*> rows_;
    int dividers_ = 0;
    bool empty_ = false;
};
