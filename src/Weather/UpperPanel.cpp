#include "Weather/UpperPanel.h"

#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Weather/ConditionsCard.h"
#include "Weather/DayForecastSummaryCard.h"
#include "Weather/WeatherModel.h"

#include <QVBoxLayout>

UpperPanel::UpperPanel(WeatherModel& model, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QDateTime now = Platform::clock().now();
    if (const auto& day = model.selectedDay()) {
        daySummary_ =
            new DayForecastSummaryCard(*day, model.unit(), model.forecastTimeZone(), now, this);
        column->addWidget(daySummary_);
    } else if (const auto& snapshot = model.snapshot()) {
        conditions_ =
            new ConditionsCard(*snapshot, model.unit(), model.forecastTimeZone(), now, this);
        column->addWidget(conditions_);
    }
}
