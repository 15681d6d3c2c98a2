#pragma once

#include "WeatherCalendar/PanelLayout.h"
#include "WeatherCalendar/PanelPieces.h"
#include "WeatherForecastKit/WeatherForecast.h"

#include <QWidget>

class AnchoredCarousel;
class CarouselChevron;

// The day cards of the day view: 731 days around today in the panel's zone, each with its
// forecast card and one row per band lane for the events of a whole day or more, paged by
// chevrons, writing the days in view into the panel state and bringing the selected day into
// view when the state asks ("wc.daily.strip").
class DailyStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double bandRowHeight = 20;
    static constexpr double bandGap = 3;

    explicit DailyStrip(const PanelContext& context, QWidget* parent = nullptr);

    qint64 visible() const { return visible_; }
    const BandLanes& lanes() const { return lanes_; }
    AnchoredCarousel* carousel() const { return carousel_; }
    void page(int step);
    void reveal(bool animated);
    void refresh();

private:
    void relayout();
    double offsetFor(qint64 target) const;

    PanelContext context_;
    AnchoredCarousel* carousel_ = nullptr;
    QWidget* frameMarker_ = nullptr;
    CarouselChevron* back_ = nullptr;
    CarouselChevron* next_ = nullptr;
    BandLanes lanes_;
    qint64 visible_ = 0;
    qint64 lastScrollRequest_ = -1;
    Coalesced* refresh_ = nullptr;
};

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
    std::optional<WeatherForecastKit::DailyForecastDay> forecast_;
    int timedEvents_ = 0;
    bool selected_ = false;
};

// A band's piece in one day column ("wc.band.<id>.<offset>"); a click opens the event.
class BandSegment final : public PaintedButton {
    Q_OBJECT
public:
    static QString kindText(const BandEvent& band);
    static QString helpText(const BandEvent& band, bool cutBefore, bool cutAfter);
    BandSegment(const PanelContext& context, const BandEvent& band, qint64 offset,
                QWidget* parent = nullptr);
};
