#pragma once

#include <QWidget>

class DailyForecastList;
class HourlyForecastList;
class QAbstractButton;
class QVBoxLayout;
class WeatherModel;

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
