#include "Weather/HourlyForecastList.h"

#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/LookHelpers.h"
#include "Floating/Panels/PanelDecoration.h"
#include "Weather/WeatherLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace WeatherForecastKit;
using WeatherDayFormatting::HourlyRow;

std::optional<QString> HourlyForecastRow::chanceText(double chance)
{
    if (!(chance > 0))
        return std::nullopt;
    return WeatherNumberText::percent(chance);
}

std::optional<QString> HourlyForecastRow::amountText(double millimetres)
{
    if (!(millimetres > 0.05))
        return std::nullopt;
    return QString::number(millimetres, 'f', 1) + QStringLiteral(" mm expected");
}

HourlyForecastRow::HourlyForecastRow(const HourlyForecastHour& hour, TemperatureUnit unit,
                                     const QTimeZone& timeZone, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QFont semibold = PanelDecoration::calloutFont();
    semibold.setWeight(QFont::DemiBold);
    auto* top = new QHBoxLayout;
    auto* time = WeatherLook::text(
        ChronoKit::format(dateTime(hour.date), timeZone, ChronoKit::Skeleton::hour), semibold,
        false, this);
    auto* temperature = WeatherLook::text(TemperatureUnits::text(unit, hour.temperatureCelsius),
                                          semibold, false, this);
    top->addWidget(time);
    top->addStretch(1);
    top->addWidget(temperature);
    labels_ << time << temperature;
    column->addLayout(top);

    auto* details = new QHBoxLayout;
    details->setSpacing(4);
    auto* symbol = WeatherLook::symbol(hour.symbolName, 14, this);
    details->addWidget(symbol);
    auto* condition =
        WeatherLook::text(hour.conditionDescription, PanelDecoration::captionFont(), true, this);
    details->addWidget(condition);
    details->addStretch(1);
    auto* feels = WeatherLook::text(QStringLiteral("Feels ") +
                                        TemperatureUnits::text(unit, hour.feelsLikeCelsius),
                                    PanelDecoration::captionFont(), true, this);
    details->addWidget(feels);
    labels_ << condition << feels;
    if (const auto chance = chanceText(hour.precipitationChance)) {
        details->addWidget(WeatherLook::symbol(QStringLiteral("drop.fill"), 10, this));
        auto* percent = WeatherLook::text(*chance, PanelDecoration::captionFont(), true, this);
        details->addWidget(percent);
        labels_ << percent;
    }
    column->addLayout(details);
    if (const auto amount = amountText(hour.precipitationAmountMillimeters)) {
        auto* line = WeatherLook::text(*amount, WeatherLook::caption2(), true, this);
        labels_ << line;
        column->addWidget(line);
    }
}

QStringList HourlyForecastRow::texts() const
{
    QStringList out;
    for (const QLabel* label : labels_)
        out << label->text();
    return out;
}

HourlyForecastList::HourlyForecastList(const QList<HourlyRow>& rows, TemperatureUnit unit,
                                       const QTimeZone& timeZone, QWidget* parent)
    : WeatherCard(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (rows.isEmpty()) {
        empty_ = true;
        auto* message =
            WeatherLook::text(QStringLiteral("No hourly forecast available for this day."),
                              PanelDecoration::calloutFont(), true, this);
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        column->addWidget(message);
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const HourlyRow& row = rows.at(i);
        QWidget* widget = nullptr;
        if (row.kind == HourlyRow::Kind::daySeparator) {
            QFont heading = PanelDecoration::captionFont();
            heading.setWeight(QFont::DemiBold);
            auto* label = WeatherLook::text(row.label, heading, true, this);
            label->setContentsMargins(0, 4, 0, 0);
            widget = label;
        } else {
            widget = new HourlyForecastRow(row.hour, unit, timeZone, this);
        }
        widget->setObjectName(row.id());
        rows_.append(widget);
        column->addWidget(widget);
        if (row.id() != rows.last().id()) {
            column->addWidget(LookHelpers::divider(this, QFrame::Plain));
            ++dividers_;
        }
    }
}
