#pragma once

#include "WeatherForecastKit/WeatherForecast.h"

#include <QFrame>
#include <QTimeZone>

class QLabel;

// The look the weather cards share: content padded by 12 on a rounded 12-point rectangle
// filled with a faint wash of the text colour.
class WeatherCard : public QFrame {
public:
    explicit WeatherCard(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

namespace WeatherLook {
// The symbol of a condition at `pointSize`, in the theme's highlight text colour.
QLabel* symbol(const QString& symbolName, int pointSize, QWidget* parent);
QLabel* text(const QString& text, const QFont& font, bool secondary, QWidget* parent);
QColor accentText(const QWidget* widget);
QFont font(double pointSize, QFont::Weight weight = QFont::Normal);
QFont subheadline();
QFont caption2();
QFont title3();
} // namespace WeatherLook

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
