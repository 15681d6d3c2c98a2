#pragma once

#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/PanelLayout.h"

#include <QWidget>

class AnchoredCarousel;
class CarouselChevron;
class Coalesced;

// The day cards of the day view: 731 days around today in the panel's zone, each with its
// forecast card and one row per band lane for the events of a whole day or more, paged by
// chevrons, writing the days in view into the panel state and bringing the selected day into
// view when the state asks ("wc.daily.strip").
class DailyStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr double bandRowHeight = 20;
    static constexpr double bandGap = 3;
    // The card's place in its 124-point column.
    static constexpr double columnInset = 6;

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
