#pragma once

#include "CalendarKit/CalendarEvent.h"
#include "WeatherCalendar/WeatherCalendarState.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Geometry of the panel's hour columns and card rows, shared by the timeline, the strips and
// the self-check. An hour takes 92 pt of a column. Pure.
namespace WCLayout {
inline constexpr double hourWidth = 92;

struct Segment {
    double x0 = 0;
    double x1 = 0;
    bool isEmpty() const { return x1 <= x0; }
};
// The extent of an event inside the column of the hour that starts at `hourStart`, cut to the
// window; empty (x1 <= x0) when they do not overlap.
Segment segment(const QDateTime& start, const QDateTime& end, const QDateTime& hourStart,
                const QDateTime& windowStart, const QDateTime& windowEnd);
// How many of `count` cards of `length` with `gap` between them fit in `available`; at least 1.
qint64 fitting(qint64 count, double length, double gap, double available);
// Not all day and shorter than a day: drawn in the hours rather than as a band.
bool isTimedEvent(const CalendarKit::CalendarEvent& event);
} // namespace WCLayout

// The texts of an event chip: its time in the panel's zone and its length.
namespace EventChipTest {
// "2 PM" on the hour, else "2:05 PM", in `zone`.
QString timeText(const QDateTime& instant, const QTimeZone& zone);
// In the panel's zone in effect.
QString timeText(const QDateTime& instant);
// "45m", "2h", "1h 30m"; none under one minute.
std::optional<QString> durationText(const CalendarKit::CalendarEvent& event);
} // namespace EventChipTest

// A band of the day strip: an event of a whole day or more and the day offsets it covers.
struct BandEvent {
    CalendarKit::CalendarEvent event;
    IntRange days;
    friend bool operator==(const BandEvent&, const BandEvent&) = default;
};
using BandLanes = QList<QList<BandEvent>>;

namespace DayStrip {
inline constexpr int firstOffset = -365;
inline constexpr int lastOffset = 365;
inline constexpr double columnWidth = 112;
inline constexpr double cardHeight = 156;
inline constexpr double columnGap = 12;
inline constexpr double pitch = 124;
inline constexpr double inset = 14;
// Above and below the cards and bars: room for the selected card's ring and no more, so the
// city line and the hours' header stay close to the cards.
inline constexpr double verticalInset = 6;

// The bands of `candidates` (the months' events in fetch order) that overlap `window`, packed
// into rows: sorted by first day and then by last day, each in the first lane whose last band
// ends before it starts. An event listed twice (the same id and start) is one band; the other
// occurrences of a series keep theirs.
BandLanes bandLanes(const QList<CalendarKit::CalendarEvent>& candidates, const IntRange& window,
                    const std::function<IntRange(const CalendarKit::CalendarEvent&)>& dayRange);
// The five months around the selected day, in the panel's zone; no events without access.
BandLanes bandLanes(WeatherCalendarState& state, CalendarModel& model);

// Visible columns for a collection of `maxLength` and a day count.
qint64 visibleColumns(double maxLength, qint64 dailyCount);
double length(qint64 visible);
// The day offsets in view for a content offset `x` and a viewport width `w`.
IntRange window(double x, double w);
// The first column offset a page goes to.
qint64 pageTarget(const IntRange& window, int step, qint64 visible);
// The column offset that the reveal of day offset `d` scrolls to the leading edge.
qint64 revealTarget(qint64 d, qint64 visible);
// The unit anchor of a column at the leading edge, just inside the inset.
double anchor(double length);
} // namespace DayStrip

// The hour columns of the details: 92 points an hour, 8 between columns.
namespace TimelineLayout {
inline constexpr double columnWidth = 92;
inline constexpr double pitch = 100;
inline constexpr double inset = 14;
// Above and below the hours and lanes, where the hours' header sits close to them.
inline constexpr double verticalInset = 3;
inline constexpr double laneHeight = 46;
inline constexpr double laneGap = 4;
inline constexpr double rowGap = 28;
inline constexpr double hourCardHeight = 122;
inline constexpr double labelRowHeight = 26;
inline constexpr qint64 shortest = 1800;

struct Segment {
    double x0 = 0;
    double width = 0; // with the 8-point bridge to the next column where the event goes on
    bool startsHere = false;
    bool endsHere = false;
    bool cutBefore = false;
    bool cutAfter = false;
    bool showsTitle = false;
    double labelWidth = 0;
};
// The piece of `event` in the column `column` that starts at `hourStart`, with the day's window
// and the columns in view.
Segment segment(const CalendarKit::CalendarEvent& event, const QDateTime& hourStart, qint64 column,
                const QDateTime& windowStart, const QDateTime& windowEnd, bool lastColumn,
                const IntRange& inView);
// Whether the event reaches into the column's hour (drawn at least half an hour long).
bool touches(const CalendarKit::CalendarEvent& event, const QDateTime& hourStart);
// Visible columns for a collection of `maxLength`: at most eight.
qint64 visibleColumns(double maxLength, qint64 slotCount);
// The index of the hour slot of `hours` (a day's slot starts) that holds `moment`, the last
// slot ending an hour after its start; -1 outside the day. A moment of another zone's whole
// hour can lie mid-slot (1 PM in India is half past four in Tokyo).
qsizetype slotHolding(const QList<QDateTime>& hours, const QDateTime& moment);
double width(qint64 visible);
IntRange window(double x, double w, qint64 count);
// The content offset that puts a column's leading edge at the visible leading edge.
double anchor(double width);
} // namespace TimelineLayout
