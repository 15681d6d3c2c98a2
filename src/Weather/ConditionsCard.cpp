#include "Weather/ConditionsCard.h"

#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Weather/WeatherLook.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace WeatherForecastKit;

ConditionRow::ConditionRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    label_ = WeatherLook::text(label, PanelDecoration::calloutFont(), true, this);
    value_ = WeatherLook::text(value, PanelDecoration::calloutFont(), false, this);
    row->addWidget(label_);
    row->addStretch(1);
    row->addWidget(value_);
}

QString ConditionRow::label() const
{
    return label_->text();
}

QString ConditionRow::value() const
{
    return value_->text();
}

ConditionsCard::ConditionsCard(const WeatherSnapshot& snapshot, TemperatureUnit unit,
                               const QTimeZone& timeZone, const QDateTime& now, QWidget* parent)
    : WeatherCard(parent)
{
    PanelDecoration::testFrame(this, QStringLiteral("weather.conditions"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(WeatherLook::symbol(snapshot.symbolName, 36, this));
    auto* middle = new QVBoxLayout;
    middle->setSpacing(2);
    title_ =
        WeatherLook::text(WeatherDayFormatting::prominentLabel(referenceDate(now), timeZone, now),
                          WeatherLook::title3(), false, this);
    title_->setWordWrap(true);
    middle->addWidget(title_);
    middle->addWidget(
        WeatherLook::text(snapshot.locationName, WeatherLook::subheadline(), true, this));
    middle->addWidget(
        WeatherLook::text(snapshot.conditionDescription, WeatherLook::subheadline(), true, this));
    top->addLayout(middle, 1);
    auto* trailing = new QVBoxLayout;
    trailing->setSpacing(2);
    temperature_ = WeatherLook::text(TemperatureUnits::text(unit, snapshot.temperatureCelsius),
                                     WeatherLook::font(34, QFont::Medium), false, this);
    temperature_->setAlignment(Qt::AlignRight);
    updated_ = WeatherLook::text(
        QStringLiteral("Updated ") +
            ChronoKit::format(dateTime(snapshot.asOf), timeZone, ChronoKit::Skeleton::hourMinute),
        WeatherLook::caption2(), true, this);
    updated_->setAlignment(Qt::AlignRight);
    trailing->addWidget(temperature_);
    trailing->addWidget(updated_);
    top->addLayout(trailing);
    column->addLayout(top);

    column->addWidget(LookHelpers::divider(this, QFrame::Plain));

    auto* details = new QVBoxLayout;
    details->setSpacing(4);
    const std::pair<QString, QString> lines[] = {
        {QStringLiteral("Feels Like"), TemperatureUnits::text(unit, snapshot.feelsLikeCelsius)},
        {QStringLiteral("Humidity"), WeatherNumberText::percent(snapshot.humidityFraction)},
        {QStringLiteral("Visibility"), WeatherNumberText::kilometres(snapshot.visibilityMeters)},
        {QStringLiteral("Pressure"),
         WeatherNumberText::hectopascals(snapshot.pressureHectopascals)},
    };
    for (const auto& [label, value] : lines) {
        auto* row = new ConditionRow(label, value, this);
        rows_.append(row);
        details->addWidget(row);
    }
    column->addLayout(details);
}

QString ConditionsCard::temperatureText() const
{
    return temperature_->text();
}

QString ConditionsCard::updatedText() const
{
    return updated_->text();
}

QString ConditionsCard::titleText() const
{
    return title_->text();
}
