#include "Weather/UpperPanel.h"

#include "AppSupport/SettingsTab.h"
#include "ChronoKit/DateSkeleton.h"
#include "Floating/ListPanels/ListPanel.h"
#include "Floating/Look/PanelDecoration.h"
#include "Floating/Panels/FloatingTools.h"
#include "Platform/Clock.h"
#include "Platform/Platform.h"
#include "Platform/Symbols.h"
#include "Weather/ConditionsCard.h"
#include "Weather/DayForecastSummaryCard.h"
#include "Weather/WeatherCityPicker.h"
#include "Weather/WeatherFetcher.h"
#include "Weather/WeatherLocationText.h"
#include "Weather/WeatherModel.h"
#include "Weather/WeatherPanelController.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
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
