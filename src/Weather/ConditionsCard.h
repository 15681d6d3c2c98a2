#pragma once

#include "Weather/WeatherCard.h"
#include "WeatherForecastKit/WeatherForecast.h"

#include <QTimeZone>

class QLabel;

// One detail line of the conditions card: the label in the secondary colour, the value at
// the trailing end.
class ConditionRow final : public QWidget {
public:
    ConditionRow(const QString& label, const QString& value, QWidget* parent = nullptr);
    QString label() const;
    QString value() const;

private:
    QLabel* label_;
    QLabel* value_;
};

// The current conditions: the symbol, today's label, the place and the condition, the
// temperature with its "Updated" time (in the forecast place's zone), then feels-like,
// humidity, visibility and pressure.
class ConditionsCard final : public WeatherCard {
public:
    ConditionsCard(const WeatherForecastKit::WeatherSnapshot& snapshot,
                   WeatherForecastKit::TemperatureUnit unit, const QTimeZone& timeZone,
                   const QDateTime& now, QWidget* parent = nullptr);
    const QList<ConditionRow*>& rows() const { return rows_; }
    QString temperatureText() const;
    QString updatedText() const;
    QString titleText() const;

private:
    QList<ConditionRow*> rows_;
    QLabel* temperature_;
    QLabel* updated_;
    QLabel* title_;
};
