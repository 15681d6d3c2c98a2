#include "Weather/WeatherForecastLists.h"

#include "ChronoKit/DateSkeleton.h"
#include "Floating/Look/PanelDecoration.h"
#include "Platform/Symbols.h"
#include "Weather/WeatherModel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace WeatherForecastKit;
using WeatherDayFormatting::HourlyRow;

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// A day row: a flat button that paints the highlight wash behind the picked day.
class DayRowButton final : public QAbstractButton {
public:
    DayRowButton(bool selected, QWidget* parent) : QAbstractButton(parent), selected_(selected)
    {
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!selected_)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        QColor wash = PanelDecoration::theme(this).accent();
        wash.setAlphaF(0.18);
        painter.fillPath(shape, wash);
    }

private:
    bool selected_;
};

} // namespace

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
            column->addWidget(divider(this));
            ++dividers_;
        }
    }
}

DailyForecastList::DailyForecastList(const QList<DailyForecastDay>& days, TemperatureUnit unit,
                                     const std::optional<DailyForecastDay>& selectedDay,
                                     const QTimeZone& timeZone,
                                     std::function<void(const DailyForecastDay&)> onSelect,
                                     QWidget* parent)
    : WeatherCard(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (qsizetype i = 0; i < days.size(); ++i) {
        const DailyForecastDay day = days.at(i);
        const bool selected = selectedDay && selectedDay->date == day.date;
        if (selected)
            highlighted_ = int(i);
        auto* button = new DayRowButton(selected, this);
        button->setObjectName(QStringLiteral("daily-") + dateTime(day.date).toString(Qt::ISODate));
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(8, 4, 8, 4);
        auto* weekday = WeatherLook::text(WeatherDayFormatting::shortWeekday(day.date, timeZone),
                                          PanelDecoration::calloutFont(), false, button);
        weekday->setFixedWidth(44);
        row->addWidget(weekday);
        auto* symbolBox = WeatherLook::symbol(day.symbolName, 18, button);
        row->addWidget(symbolBox, 0, Qt::AlignCenter);
        row->addStretch(1);
        row->addWidget(WeatherLook::text(TemperatureUnits::text(unit, day.lowCelsius),
                                         PanelDecoration::calloutFont(), true, button));
        row->addWidget(WeatherLook::text(TemperatureUnits::text(unit, day.highCelsius),
                                         PanelDecoration::calloutFont(), false, button));
        button->setAccessibleName(weekday->text());
        connect(button, &QAbstractButton::clicked, this, [onSelect, day] {
            if (onSelect)
                onSelect(day);
        });
        buttons_.append(button);
        column->addWidget(button);
    }
}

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
