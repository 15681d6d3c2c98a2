#pragma once

#include <QWidget>

class ConditionsCard;
class DayForecastSummaryCard;
class WeatherModel;

// The selected day's summary card, else the conditions card.
class UpperPanel final : public QWidget {
public:
    UpperPanel(WeatherModel& model, QWidget* parent = nullptr);
    ConditionsCard* conditionsCard() const { return conditions_; }
    DayForecastSummaryCard* daySummaryCard() const { return daySummary_; }

private:
    ConditionsCard* conditions_ = nullptr;
    DayForecastSummaryCard* daySummary_ = nullptr;
};
