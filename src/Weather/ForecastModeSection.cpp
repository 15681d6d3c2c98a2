#include "Weather/ForecastModeSection.h"

#include "Platform/Symbols.h"
#include "Weather/DailyForecastList.h"
#include "Weather/HourlyForecastList.h"
#include "Weather/WeatherModel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace WeatherForecastKit;

ForecastModeSection::ForecastModeSection(WeatherModel& model, QWidget* parent)
    : QWidget(parent), model_(model)
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* segments = new QButtonGroup(this);
    const auto segment = [this, segments](const QString& title) {
        auto* button = new QPushButton(title, this);
        button->setCheckable(true);
        button->setFlat(false);
        segments->addButton(button);
        return button;
    };
    daily_ = segment(QStringLiteral("Daily"));
    hourly_ = segment(QStringLiteral("Hourly"));
    top->setSpacing(0);
    top->addWidget(daily_, 1);
    top->addWidget(hourly_, 1);
    top->addSpacing(8);
    auto* today = new QToolButton(this);
    today->setText(QStringLiteral("Today"));
    today->setAccessibleName(QStringLiteral("Today"));
    today->setToolTip(QStringLiteral("Return to Today"));
    today->setIcon(
        QIcon(Platform::symbolPixmap(QStringLiteral("arrow.uturn.backward"), QSize(14, 14),
                                     palette().buttonText().color(), devicePixelRatioF())));
    today_ = today;
    top->addWidget(today_);
    column_->addLayout(top);
    connect(daily_, &QAbstractButton::clicked, this,
            [this] { model_.setDisplayMode(WeatherForecastDisplayMode::daily); });
    connect(hourly_, &QAbstractButton::clicked, this,
            [this] { model_.setDisplayMode(WeatherForecastDisplayMode::hourly); });
    connect(today_, &QAbstractButton::clicked, this, [this] { model_.returnToToday(); });
    rebuild();
}

bool ForecastModeSection::isAtDefault() const
{
    return !model_.selectedDay() && model_.displayMode() == WeatherForecastDisplayMode::daily;
}

void ForecastModeSection::rebuild()
{
    const bool hourly = model_.displayMode() == WeatherForecastDisplayMode::hourly;
    daily_->setChecked(!hourly);
    hourly_->setChecked(hourly);
    today_->setVisible(!isAtDefault());
    if (list_) {
        column_->removeWidget(list_);
        list_->deleteLater();
    }
    dailyList_ = nullptr;
    hourlyList_ = nullptr;
    if (hourly) {
        hourlyList_ = new HourlyForecastList(model_.hourlyRows(), model_.unit(),
                                             model_.forecastTimeZone(), this);
        list_ = hourlyList_;
    } else {
        dailyList_ = new DailyForecastList(
            model_.dailyForecast(), model_.unit(), model_.selectedDay(), model_.forecastTimeZone(),
            [model = &model_](const DailyForecastDay& day) { model->selectDay(day); }, this);
        list_ = dailyList_;
    }
    column_->addWidget(list_);
}
