#include "Weather/DailyForecastList.h"

#include "Floating/Panels/PanelDecoration.h"
#include "Weather/WeatherLook.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace WeatherForecastKit;

namespace {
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
