#pragma once

#include "WeatherCalendar/PaintedButton.h"
#include "WeatherCalendar/PanelContext.h"
#include "WeatherForecastKit/WeatherForecast.h"

#include <QWidget>

// One day's card: weekday, date, the forecast or "No forecast available", dots for up to three
// timed events; today ringed, the selected day ringed more strongly; a click selects the day and
// opens or closes the details ("wc.day.<offset>").
class DailyCard final : public PaintedButton {
    Q_OBJECT
public:
    static QString label(const QDateTime& date, bool isToday,
                         const std::optional<WeatherForecastKit::DailyForecastDay>& day,
                         WeatherForecastKit::TemperatureUnit unit, int events);
    DailyCard(const PanelContext& context, qint64 offset, QWidget* parent = nullptr);
    bool isSelectedDay() const { return selected_; }

private:
    void paintFace(QPainter& painter, const QRectF& rect);
    PanelContext context_;
    qint64 offset_;
    QDateTime date_;
    // The day's words on the card, worked out once: a date's formatter is costly to make, and
    // the card painted them afresh at every opening.
    QString weekdayText_;
    QString dayText_;
    std::optional<WeatherForecastKit::DailyForecastDay> forecast_;
    int timedEvents_ = 0;
    bool selected_ = false;
};
