#include "Weather/WeatherCards.h"

#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/Color.h"
#include "Floating/Look/PanelDecoration.h"
#include "Platform/Symbols.h"
#include "WeatherForecastKit/WeatherDayFormatting.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace WeatherForecastKit;

WeatherCard::WeatherCard(QWidget* parent) : QFrame(parent)
{
    setContentsMargins(12, 12, 12, 12);
}

void WeatherCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    QColor fill = palette().windowText().color();
    fill.setAlphaF(0.06);
    painter.fillPath(shape, fill);
}

namespace WeatherLook {

QColor accentText(const QWidget* widget)
{
    const bool dark = widget->palette().window().color().lightness() < 128;
    return PanelDecoration::theme(widget).accentText().resolve(Color::appearance(dark, false));
}

QLabel* symbol(const QString& symbolName, int pointSize, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const QSize size(pointSize, pointSize);
    label->setPixmap(
        Platform::symbolPixmap(symbolName, size, accentText(parent), parent->devicePixelRatioF()));
    label->setFixedSize(size);
    label->setAccessibleName(symbolName);
    return label;
}

QLabel* text(const QString& content, const QFont& font, bool secondary, QWidget* parent)
{
    auto* label = new QLabel(content, parent);
    label->setFont(font);
    if (secondary) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, PanelDecoration::secondaryLabel(parent));
        label->setPalette(palette);
    }
    return label;
}

QFont font(double pointSize, QFont::Weight weight)
{
    QFont f = QApplication::font();
    f.setPointSizeF(pointSize);
    f.setWeight(weight);
    return f;
}

QFont subheadline()
{
    return font(QApplication::font().pointSizeF() * 0.92);
}

QFont caption2()
{
    return font(QApplication::font().pointSizeF() * 0.78);
}

QFont title3()
{
    return font(QApplication::font().pointSizeF() * 1.2, QFont::DemiBold);
}

} // namespace WeatherLook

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

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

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
