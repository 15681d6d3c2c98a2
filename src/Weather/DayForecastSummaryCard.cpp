#include "Weather/DayForecastSummaryCard.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Weather/WeatherLook.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace WeatherForecastKit;

DayForecastSummaryCard::DayForecastSummaryCard(const DailyForecastDay& day, TemperatureUnit unit,
                                               const QTimeZone& timeZone, const QDateTime& now,
                                               QWidget* parent)
    : WeatherCard(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(WeatherLook::symbol(day.symbolName, 36, this));
    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    auto* title = WeatherLook::text(WeatherDayFormatting::prominentLabel(day.date, timeZone, now),
                                    WeatherLook::title3(), false, this);
    title->setWordWrap(true);
    labels_ << title
            << WeatherLook::text(QStringLiteral("Forecast"), PanelDecoration::captionFont(), true,
                                 this);
    if (day.conditionDescription)
        labels_ << WeatherLook::text(*day.conditionDescription, WeatherLook::subheadline(), true,
                                     this);
    for (QLabel* label : labels_)
        middle->addWidget(label);
    row->addLayout(middle, 1);
    auto* trailing = new QVBoxLayout;
    trailing->setSpacing(2);
    auto* high = WeatherLook::text(TemperatureUnits::text(unit, day.highCelsius),
                                   WeatherLook::font(28, QFont::Medium), false, this);
    auto* low = WeatherLook::text(TemperatureUnits::text(unit, day.lowCelsius),
                                  WeatherLook::subheadline(), true, this);
    high->setAlignment(Qt::AlignRight);
    low->setAlignment(Qt::AlignRight);
    trailing->addWidget(high);
    trailing->addWidget(low);
    labels_ << high << low;
    row->addLayout(trailing);
}

QStringList DayForecastSummaryCard::texts() const
{
    QStringList out;
    for (const QLabel* label : labels_)
        out << label->text();
    return out;
}
