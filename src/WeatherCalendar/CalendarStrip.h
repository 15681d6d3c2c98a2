#pragma once

#include "WeatherCalendar/PanelContext.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QDateTime>
#include <QWidget>

class AnchoredCarousel;
class CarouselChevron;
class Coalesced;

// The month or year cards of the month and year views, paged by chevrons, keeping the
// selected date's card in the middle when the state asks ("wc.calendar.strip").
class CalendarStrip final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { month, year };
    // The height of a month or year card.
    static constexpr double cardHeight = 214;
    struct Measures {
        double cardWidth;
        int lo;
        int hi;
    };
    static Measures measures(Kind kind);
    static qint64 visibleCards(Kind kind, double maxLength, qint64 wanted);
    static IntRange window(Kind kind, double x, double w);
    static qint64 pageTarget(Kind kind, const IntRange& window, int step, qint64 visible);
    // The card offset of the selected date: months or years from today's.
    static qint64 selectedOffset(Kind kind, const WeatherCalendarState& state);
    static QDateTime monthStart(const WeatherCalendarState& state, int offset);

    CalendarStrip(const PanelContext& context, Kind kind, QWidget* parent = nullptr);
    AnchoredCarousel* carousel() const { return carousel_; }
    void page(int step);
    void center(bool animated);
    void refresh();

private:
    PanelContext context_;
    Kind kind_;
    AnchoredCarousel* carousel_ = nullptr;
    QWidget* frameMarker_ = nullptr;
    CarouselChevron* back_ = nullptr;
    CarouselChevron* next_ = nullptr;
    qint64 visible_ = 0;
    qint64 lastScrollRequest_ = -1;
    Coalesced* refresh_ = nullptr;
};
