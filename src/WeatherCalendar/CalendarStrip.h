#pragma once

#include "WeatherCalendar/PanelPieces.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QDateTime>
#include <QSet>
#include <QWidget>

class AnchoredCarousel;
class CarouselChevron;

// The month or year cards of the month and year views, paged by chevrons, keeping the
// selected date's card in the middle when the state asks ("wc.calendar.strip").
class CalendarStrip final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { month, year };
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

// A month page: title, weekday letters, six weeks of day buttons with event dots; a click
// picks the day for the agenda ("<prefix>.<day>").
class MiniMonthCard final : public QWidget {
    Q_OBJECT
public:
    // The days of the month that an event touches (start before the day's end, end after its
    // start); all-day events by their own calendar dates.
    static QSet<int> eventDays(const WeatherCalendarState& state, CalendarModel& model,
                               const QDateTime& month);
    // Empty cells before day 1 with weeks starting on `firstWeekday`.
    static int leadingCells(const QDate& first, Qt::DayOfWeek firstWeekday);

    MiniMonthCard(const PanelContext& context, const QDateTime& month, const QString& testPrefix,
                  QWidget* parent = nullptr);
};

// A year: twelve month buttons naming how many days hold events; a click picks the month
// ("wc.year.<offset>", "wc.ymonth.<offset>.<month>").
class MiniYearCard final : public QWidget {
    Q_OBJECT
public:
    static int eventDayCount(const WeatherCalendarState& state, CalendarModel& model,
                             const QDateTime& monthDate);
    MiniYearCard(const PanelContext& context, int offset, QWidget* parent = nullptr);
};

// The picked month of the year view between two spacers as wide as the row's side columns
// ("wc.pickedMonth").
class PickedMonthRow final : public QWidget {
    Q_OBJECT
public:
    PickedMonthRow(const PanelContext& context, const QDateTime& month, QWidget* parent = nullptr);
};
