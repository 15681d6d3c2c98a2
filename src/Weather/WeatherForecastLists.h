#pragma once

#include "Weather/WeatherCards.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QVBoxLayout;
class WeatherModel;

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

// The switch between the daily and the hourly forecast, "Today" back to the default while a
// day is picked or the hours show, and the list the model's mode asks for. Rebuilt from the
// model on each change; keeps nothing itself.
class ForecastModeSection final : public QWidget {
    Q_OBJECT
public:
    ForecastModeSection(WeatherModel& model, QWidget* parent = nullptr);
    bool isAtDefault() const;
    QAbstractButton* dailyButton() const { return daily_; }
    QAbstractButton* hourlyButton() const { return hourly_; }
    QAbstractButton* todayButton() const { return today_; }
    DailyForecastList* dailyList() const { return dailyList_; }
    HourlyForecastList* hourlyList() const { return hourlyList_; }
    void rebuild();

private:
    WeatherModel& model_;
    QVBoxLayout* column_;
    QAbstractButton* daily_;
    QAbstractButton* hourly_;
    QAbstractButton* today_;
    QWidget* list_ = nullptr;
    DailyForecastList* dailyList_ = nullptr;
    HourlyForecastList* hourlyList_ = nullptr;
};
